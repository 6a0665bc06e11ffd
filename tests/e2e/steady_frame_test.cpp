// A steady frame allocates nothing: every scene the game opens (the scene catalogue's, so an
// activity that lands is measured with no edit here), left at rest and then with a finger held
// still on it, each frame drawn off screen. A scene in kReported allocates for a reason that is
// reported and not yet mended: its figures are printed, not held to zero.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/scenes.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/scene_kit.h"
#include "core/scene_names.h"
#include "engine/harness.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "screens/engine_showcase.h"

namespace {
const std::map<std::string, std::string> kReported = {};

class SteadyFrames : public ::testing::Test {
protected:
    SteadyFrames() {
        Log::SetConsole(false);
        RegisterGameScenes();
        PlatformOptions o;
        o.mode = PlatformMode::Offscreen;
        o.width = 480;
        o.height = 270;
        o.audio = false;
        screen = CreateSdlPlatform(o);
        if (!screen->Ok()) screen.reset();
        h.LoadScene(SceneNames::kBoot);
    }
    ~SteadyFrames() override {
        screen.reset();
        Screen::Set(1920, 1080);
        SceneKit::gameManagerTemplate = {};
        SceneKit::soundManagerTemplate = {};
        SceneKit::achievementsManagerTemplate = {};
    }
    // The allocations of n frames, each drawn.
    uint64_t Frames(int n) {
        const uint64_t before = Harness::Allocations();
        for (int i = 0; i < n; ++i) {
            h.Step();
            if (screen) screen->Draw();
        }
        return Harness::Allocations() - before;
    }
    Harness h;
    std::unique_ptr<Platform> screen;
};

TEST_F(SteadyFrames, EverySceneAllocatesNothingAtRestOrHeld) {
    if (!Harness::CountsAllocations()) GTEST_SKIP() << "this build keeps the sanitizer's allocator";
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == SceneNames::kMainMenu; }, 10));
    // Straight into play: no tutorial, every activity open.
    for (int slot = 1; slot <= Activities::kSlotCount; ++slot) GameManager::instance->Slot(slot).tutorial = false;
    const Vector2 middle{static_cast<float>(Screen::width) / 2, static_cast<float>(Screen::height) / 2};
    int measured = 0;
    for (const std::string& scene : SceneCatalogue::Names()) {
        // The two scenes that only pass on to another.
        if (scene == SceneNames::kBoot || scene == SceneNames::kLoading) continue;
        SCOPED_TRACE(scene);
        {
            // The showcase shows the placeholder of a picture that is missing on purpose.
            ScopedLogCapture log;
            ASSERT_TRUE(h.LoadScene(scene));
            // As the program does: the scene's pictures, hidden ones too, before its first frame.
            if (screen) screen->PrepareScene();
            // Past each scene's opening (captions, countdowns, the first hint) and the first drawing.
            h.Advance(8);
            Frames(5);
            if (scene == EngineShowcase::kSceneName) log->Contains("not_drawn_yet", LogLevel::Error);
        }
        // A fresh clock, so a level's hurry-up and time-out moments fall after the measured frames.
        if (SceneObject* level = SceneObject::Find("Level"))
            if (auto* controller = level->GetComponent<LevelManager>()) controller->currentTime = controller->OverallTime;
        const uint64_t rest = Frames(300);
        Input::FeedPointer(true, middle);
        Frames(30);
        const uint64_t held = Frames(300);
        Input::FeedPointer(false, middle);
        h.Step();
        ++measured;
        std::printf("%-26s allocations in 300 frames: at rest %llu, finger held %llu\n", scene.c_str(),
                    static_cast<unsigned long long>(rest), static_cast<unsigned long long>(held));
        if (auto reported = kReported.find(scene); reported != kReported.end()) {
            std::printf("%-26s (reported: %s)\n", "", reported->second.c_str());
            continue;
        }
        EXPECT_EQ(rest, 0u);
        EXPECT_EQ(held, 0u);
    }
    // The map, the hub and every built activity at least.
    int built = 0;
    for (const Activity& a : Activities::All()) built += Activities::Built(a) ? 1 : 0;
    EXPECT_GE(measured, built + 2);
}
}  // namespace
