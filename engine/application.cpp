/*
 * Keeps application-wide state in static variables and builds paths and the device name from the
 * environment and the system. OpenURL checks an address, then passes it straight to OpenNow or, if
 * a link gate is set, gives the gate a function that calls OpenNow later. Reachability,
 * orientation and the quit flag are only stored here for callers to set and read.
 */
#include "engine/application.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/log.h"
#include "engine/settings.h"

extern char** environ;

int Application::targetFrameRate = 60;
bool Application::autorotateToPortrait = false;
bool Application::autorotateToPortraitUpsideDown = false;
bool Application::autorotateToLandscapeLeft = true;
bool Application::autorotateToLandscapeRight = true;
bool Application::isHeadless = true;

namespace {
std::string dataPath;
std::string lastUrl;
bool quitRequested = false;
NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
ScreenOrientation screenOrientation = ScreenOrientation::LandscapeLeft;
std::function<bool(const std::string&)> urlOpener;
Application::LinkGate linkGate;

// Desktop: hand http(s) and mailto addresses to xdg-open with an argument vector.
bool SpawnOpener(const std::string& url) {
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Looks the program up on PATH. Success only means it was started; its exit status is
    // collected and dropped.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Application: no xdg-open to show \"{}\"", url);
        return false;
    }
    // Reap the opener when it ends so it does not linger as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// lastUrl is set before the choices below, so it also holds an address that failed to open. An
// installed opener comes first, even when headless; without one, a headless run only logs and
// answers true.
bool OpenNow(const std::string& url) {
    lastUrl = url;
    Log::Info("Application: open {}", url);
    if (urlOpener) return urlOpener(url);
    if (Application::isHeadless) return true;
    if (url.rfind("market://", 0) == 0) return true;  // no store on the desktop; logged above
    return SpawnOpener(url);
}
}  // namespace

// Worked out on the first call and kept, so later changes to the environment have no effect. An
// empty XDG_DATA_HOME counts as unset. The directory is not created here, only in
// SetPersistentDataPath.
const std::string& Application::persistentDataPath() {
    if (dataPath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        dataPath =
            xdg && *xdg ? std::string(xdg) + "/QZ/KestrelPolice" : std::string(home ? home : "/tmp") + "/.local/share/QZ/KestrelPolice";
    }
    return dataPath;
}

// Read anew from the environment on each call, and not moved by SetPersistentDataPath.
std::string Application::cachePath() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    return (xdg && *xdg ? std::string(xdg) : std::string(home ? home : "/tmp") + "/.cache") + "/QZ/KestrelPolice";
}

// Trailing slashes are dropped but a lone "/" stays: "/tmp/kp//" becomes "/tmp/kp". If the
// directory cannot be made, the error is logged and the path is kept all the same.
void Application::SetPersistentDataPath(const std::string& path) {
    dataPath = path;
    while (dataPath.size() > 1 && dataPath.back() == '/') dataPath.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dataPath, ec);
    if (ec) Log::Error("Application: cannot create the data directory \"{}\": {}", dataPath, ec.message());
}

std::string Application::identifier() { return Settings::GetString("identifier", "com.kestrel.police"); }
std::string Application::productName() { return Settings::GetString("name", "Kestrel Police"); }
std::string Application::version() { return Settings::GetString("version", KP_VERSION); }

std::string Application::deviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string("Desktop ") + u.sysname + " " + u.machine;
}

NetworkReachability Application::internetReachability() { return reachability; }
void Application::SetInternetReachability(NetworkReachability r) { reachability = r; }
ScreenOrientation Application::orientation() { return screenOrientation; }
void Application::SetOrientation(ScreenOrientation o) { screenOrientation = o; }

bool Application::OpenURL(const std::string& url, std::function<void()> opened) {
    static const char* kSchemes[] = {"https://", "http://", "market://", "mailto:"};
    bool allowed = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* s) { return url.rfind(s, 0) == 0; });
    // No spaces or control characters: the address goes to another program as one argument.
    bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and so fall below
        // 0x20; the cast makes it 195, which passes.
        auto u = static_cast<unsigned char>(ch);
        return u <= 0x20 || u == 0x7f;
    });
    if (!allowed || !clean) {
        Log::Error("Application: refused to open \"{}\"", url);
        return false;
    }
    if (linkGate) {
        // The gate may call this after OpenURL has returned, so the address is captured by value
        // and the callback moved in. The true answered below means handed to the gate, not opened.
        linkGate(url, [url, opened = std::move(opened)] {
            if (OpenNow(url) && opened) opened();
        });
        return true;
    }
    const bool ok = OpenNow(url);
    if (ok && opened) opened();
    return ok;
}

void Application::SetLinkGate(LinkGate gate) { linkGate = std::move(gate); }
bool Application::HasLinkGate() { return static_cast<bool>(linkGate); }

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener = std::move(opener); }
const std::string& Application::lastOpenedURL() { return lastUrl; }

// Only raises a flag, which stays set until ClearQuitRequest.
void Application::Quit() { quitRequested = true; }
bool Application::IsQuitRequested() { return quitRequested; }
void Application::ClearQuitRequest() { quitRequested = false; }
