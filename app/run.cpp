#include "app/run.h"

#include <filesystem>
#include <memory>

#include "content/scene_catalogue.h"
#include "engine/animation_system.h"
#include "engine/application.h"
#include "engine/audio_system.h"
#include "engine/http_client.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/physics_system.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/touch_dispatch.h"
#include "engine/world.h"

namespace {
constexpr int64_t kFixedFrameMicros = 16667;
}

int RunGame(const Options& options) {
    if (!options.settingsFile.empty()) {
        if (!Settings::Load(options.settingsFile)) return 1;
    } else {
        Settings::LoadDefaultFile();
    }
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    else Application::SetPersistentDataPath(Application::persistentDataPath());
    if (options.seed) Random::InitState(*options.seed);
    Application::isHeadless = true;

    auto fileLog = std::make_shared<FileLogSink>(Application::persistentDataPath() + "/kestrel-police.log");
    Log::AddSink(fileLog);

    SqlitePreferenceStore store(Application::persistentDataPath() + "/progress.db");
    PreferenceStore::SetActive(&store);

    int code = 0;
    {
        World world;
        world.AddSystem<PhysicsSystem>();
        world.AddSystem<InputSystem>();
        world.AddSystem<TouchDispatcher>();
        world.AddSystem<AnimationSystem>();
        world.AddSystem<AudioSystem>();
        world.AddSystem<HttpPollSystem>();
        RegisterGameScenes();
        std::string start = options.scene.empty() ? kBootScene : options.scene;
        if (!world.LoadSceneNow(start)) {
            code = 1;
        } else {
            for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
                world.Frame(kFixedFrameMicros);
                if (Application::IsQuitRequested()) break;
            }
            world.NotifyQuit();
        }
    }
    store.Save();
    PreferenceStore::SetActive(nullptr);
    Log::RemoveSink(fileLog);
    return code;
}
