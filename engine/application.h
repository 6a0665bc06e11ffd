#pragma once
// The application as the game sees it: data directory, identity, device, links, quitting.
#include <functional>
#include <string>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Application {
public:
    // The persistent data directory (XDG data location, or --data-dir).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // Where the game keeps what it can make again (rasterised art): $XDG_CACHE_HOME/QZ/KestrelPolice,
    // or ~/.cache/QZ/KestrelPolice.
    static std::string cachePath();

    // Identity from the settings ("identifier", "name", "version").
    static std::string identifier();
    static std::string productName();
    static std::string version();
    static std::string deviceModel();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
    // The orientations the app may turn to; the game is drawn for landscape.
    static bool autorotateToPortrait, autorotateToPortraitUpsideDown, autorotateToLandscapeLeft, autorotateToLandscapeRight;

    // Opens a web address or store page with the schemes the game uses, never through a shell.
    // Answers false (and logs) for any other address. With a link gate installed, the address
    // is handed to the gate, which opens it only once a grown-up has passed it. `opened` runs
    // once the address has really been handed on (never when the gate is refused).
    static bool OpenURL(const std::string& url, std::function<void()> opened = {});
    using LinkGate = std::function<void(const std::string& url, std::function<void()> open)>;
    static void SetLinkGate(LinkGate gate);
    static bool HasLinkGate();
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static const std::string& lastOpenedURL();

    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    static int targetFrameRate;
    static bool isHeadless;
};
