#include "app/run.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/quit_signals.h"
#include "app/scenes.h"
#include "app/script_runner.h"
#include "content/game_templates.h"
#include "content/synth.h"
#include "core/scene_names.h"
#include "engine/ads_sdk.h"
#include "engine/analytics.h"
#include "engine/application.h"
#include "engine/assets.h"
#include "engine/audio_system.h"
#include "engine/bounded_file.h"
#include "engine/data_folder_lock.h"
#include "engine/desktop_ads_sdk.h"
#include "engine/desktop_bus.h"
#include "engine/engine_systems.h"
#include "engine/http_client.h"
#include "engine/input.h"
#include "engine/local_notifications.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {
// The script's pointer and the platform's reach the game the same way.
class ProgramHost : public ScriptHost {
public:
    explicit ProgramHost(Platform& p) : platform(p) {}
    void SetScriptPointer(bool down, Vector2 screen) override { Input::FeedPointer(down, screen); }
    bool Screenshot(const std::string& path) override {
        if (platform.Mode() == PlatformMode::Headless) {
            std::fprintf(stderr, "kestrel-police: screenshot needs --offscreen or a window; nothing is drawn with --headless\n");
            return false;
        }
        return platform.SaveScreenshot(path);
    }

private:
    Platform& platform;
};

std::optional<std::vector<ScriptCommand>> LoadScript(const std::string& path) {
    std::string text, error;
    if (!BoundedFile::Read(path, BoundedFile::kTextCap, text, error)) {
        std::fprintf(stderr, "kestrel-police: cannot read the script \"%s\": %s\n", path.c_str(), error.c_str());
        return std::nullopt;
    }
    auto commands = ParseScript(text, error);
    if (!commands) std::fprintf(stderr, "kestrel-police: %s: %s\n", path.c_str(), error.c_str());
    return commands;
}

// The window opens as the player left it, unless the command line says otherwise.
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";
constexpr const char* kWindowFullscreenKey = "WindowFullscreen";

PlatformOptions PlatformOptionsFor(const Options& options, const PreferenceStore& store) {
    PlatformOptions p;
    p.mode = options.headless ? PlatformMode::Headless : options.offscreen ? PlatformMode::Offscreen : PlatformMode::Window;
    p.width = options.windowWidth;
    p.height = options.windowHeight;
    p.fullscreen = options.fullscreen;
    p.title = Application::productName();
    p.iconSprite = "ui/app_icon";
    // Beside a data folder given on the command line (tests, a second player), else the user's.
    p.artCache = (options.dataDir.empty() ? Application::cachePath() : options.dataDir + "/cache") + "/art";
    if (p.mode == PlatformMode::Window && !options.windowGiven) {
        int w = store.GetInt(kWindowWidthKey), h = store.GetInt(kWindowHeightKey);
        // A size from a damaged or hand-edited store is ignored, as --window would refuse it.
        if (w >= 320 && h >= 180 && w <= 16384 && h <= 16384) {
            p.width = w;
            p.height = h;
        }
        if (!options.fullscreen) p.fullscreen = store.GetInt(kWindowFullscreenKey) != 0;
    }
    return p;
}

void RememberWindow(const Platform& platform, PreferenceStore& store) {
    auto window = platform.Window();
    if (!window) return;
    if (window->width > 0 && window->height > 0) {
        store.SetInt(kWindowWidthKey, window->width);
        store.SetInt(kWindowHeightKey, window->height);
    }
    store.SetInt(kWindowFullscreenKey, window->fullscreen ? 1 : 0);
}

// Lets the platform rasterise a scene's pictures as soon as it is built.
class ScenePreparer : public EngineSystem {
public:
    explicit ScenePreparer(Platform& p) : platform(p) {}
    void OnSceneLoaded() override { platform.PrepareScene(); }

private:
    Platform& platform;
};

// The desktop's reminders look at their schedule once a frame, knowing whether the game is in front.
class DesktopNotificationsSystem : public EngineSystem {
public:
    explicit DesktopNotificationsSystem(DesktopLocalNotifications& n) : notifications(n) {}
    void EndFrame() override { notifications.Tick(World::Get().IsPaused()); }

private:
    DesktopLocalNotifications& notifications;
};

int RunFrames(const Options& options, Platform& platform, ScriptRunner* script) {
    World& world = World::Get();
    std::jthread opening;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!platform.PollEvents(world)) break;  // the window was closed
        if (script)
            if (auto code = script->BeforeFrame()) return *code;
        world.Frame(platform.FrameMicros());
        platform.Draw();
        // Once the first frame is up, on the side, so the first web request need not wait for it.
        if (frame == 0 && platform.Mode() != PlatformMode::Headless) opening = std::jthread([] { HttpClient::OpenLibrary(); });
        platform.WaitForNextFrame();
        if (Application::IsQuitRequested()) break;
        if (int signal = QuitSignals::Received()) {
            Log::Info("kestrel-police: {} received; saving and quitting", strsignal(signal));
            break;
        }
    }
    return 0;
}
}  // namespace

int RunGame(const Options& options) {
    std::optional<std::vector<ScriptCommand>> commands;
    if (!options.script.empty()) {
        commands = LoadScript(options.script);
        if (!commands) return 2;
    }
    // Without its pictures and voices the game would open as a blank window: stop and say why.
    if (std::string problem = Assets::Problem(); !problem.empty()) {
        Log::Error("kestrel-police: {}", problem);
        return 1;
    }
    if (!options.settingsFile.empty()) {
        if (!Settings::Load(options.settingsFile)) return 1;
    } else {
        Settings::LoadDefaultFile();
    }
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    else Application::SetPersistentDataPath(Application::persistentDataPath());
    if (options.seed) Random::InitState(*options.seed);
    DataFolderLock lock(Application::persistentDataPath());
    if (!lock.Held()) {
        std::string owner = lock.Owner() ? " (process " + std::to_string(lock.Owner()) + ")" : "";
        std::fprintf(stderr, "kestrel-police: the game is already running on the data folder %s%s; this copy is not started\n",
                     Application::persistentDataPath().c_str(), owner.c_str());
        return 1;
    }

    auto fileLog = std::make_shared<FileLogSink>(Application::persistentDataPath() + "/kestrel-police.log");
    Log::AddSink(fileLog);
    // Each run's first line: what ran and which files it used.
    Log::Info("{} {}: data folder {}, {}", Application::productName(), Application::version(), Application::persistentDataPath(),
              Assets::Describe());

    SqlitePreferenceStore store(Application::persistentDataPath() + "/progress.db");
    PlatformOptions platformOptions = PlatformOptionsFor(options, store);
    std::string start = options.scene.empty() ? SceneNames::kBoot : options.scene;
    // While the window opens (a tenth of a second and more), another thread makes the sounds the
    // first scene wants; a headless run of another scene (the tests) makes each when first wanted.
    if (start == SceneNames::kBoot || platformOptions.mode == PlatformMode::Window) Synth::MakeInBackground(GameTemplates::StartSounds());
    Application::isHeadless = platformOptions.mode == PlatformMode::Headless;
    std::unique_ptr<Platform> platform =
        Application::isHeadless ? CreateHeadlessPlatform(platformOptions) : CreateSdlPlatform(platformOptions);
    if (!platform->Ok()) {
        if (platformOptions.mode == PlatformMode::Window)
            std::fprintf(stderr,
                         "kestrel-police: no window could be opened; without a display run: kestrel-police --offscreen --script FILE\n");
        Log::RemoveSink(fileLog);
        return 1;
    }
    // After the platform, whose SDL would otherwise turn these into a quit event only a window sees.
    QuitSignals::Install();
    PreferenceStore::SetActive(&store);
    FileAnalytics analytics(Application::persistentDataPath() + "/analytics.jsonl");
    Analytics::SetActive(&analytics);
    DesktopAdsSdk ads;
    AdsSdk::SetActive(&ads);
    DesktopLocalNotifications notifications;
    LocalNotifications::SetActive(&notifications);
    if (!Application::isHeadless) DesktopBus::StartNetworkWatch();

    int code = 0;
    {
        World world;
        AudioSystem& audio = AddEngineSystems(world);
        world.AddSystem<ScenePreparer>(*platform);
        world.AddSystem<DesktopNotificationsSystem>(notifications);
        // With a sound device the device's thread mixes; otherwise frame time advances the mix.
        if (platform->HasAudioDevice()) {
            audio.SetDeviceAttached(true);
            AudioMixer* mixer = &audio.mixer();
            platform->SetAudioSource([mixer](float* out, int frames) { mixer->Mix(out, frames); });
        }
        RegisterGameScenes();
        ProgramHost host(*platform);
        std::unique_ptr<ScriptRunner> script;
        if (commands) script = std::make_unique<ScriptRunner>(std::move(*commands), host);
        if (!world.LoadSceneNow(start)) {
            code = 1;
        } else {
            code = RunFrames(options, *platform, script.get());
            world.NotifyQuit();
        }
        // The device stops calling the mixer before the world that owns it goes.
        platform->SetAudioSource(nullptr);
    }
    RememberWindow(*platform, store);
    store.Save();
    DesktopBus::StopNetworkWatch();
    PreferenceStore::SetActive(nullptr);
    Analytics::SetActive(nullptr);
    AdsSdk::SetActive(nullptr);
    LocalNotifications::SetActive(nullptr);
    Log::RemoveSink(fileLog);
    platform.reset();
    return code;
}
