// Every scene of the game at 1920 x 1080 off screen: the switch from another scene to its first
// drawn frame (the first visit with nothing rasterised, cold; the first visit of a later run,
// its pictures in the art cache on disk, as the run's first scene and from another; then warm
// visits, the median), and its steady frames (p50, p99 and worst, and heap allocations a frame).
// One benchmark for each scene of the activity table and of the core, so an activity that lands
// is measured with no edit here.
//   build/bench/kp_bench --benchmark_filter=Scene
// Goals: a warm switch at most 50 ms, no allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/scene_kit.h"
#include "core/scene_names.h"
#include "engine/alloc_counter.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene_manager.h"
#include "engine/world.h"

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The whole game, drawn off screen, booted to the main menu: made afresh for each scene, so its
// first visit finds no picture rasterised yet (one world exists at a time, so it cannot outlive
// the benchmark either).
struct Game {
    Harness h;
    std::unique_ptr<Platform> screen;
    // A new platform on the same art cache: a later run of the program.
    void NewScreen() {
        screen.reset();
        PlatformOptions o;
        o.mode = PlatformMode::Offscreen;
        o.width = 1920;
        o.height = 1080;
        o.audio = false;
        o.artCache = h.dataDir() + "/cache/art";
        screen = CreateSdlPlatform(o);
    }
    Game() {
        Log::SetConsole(false);
        RegisterGameScenes();
        NewScreen();
        h.LoadScene(SceneNames::kBoot);
        h.RunUntil([] { return SceneManager::ActiveSceneName() == SceneNames::kMainMenu; }, 10);
        for (int slot = 1; slot <= Activities::kSlotCount; ++slot) GameManager::instance->Slot(slot).tutorial = false;
    }
    // Load to first drawn frame, as the program does it (the platform prepares the new scene's
    // pictures, then the frame is run and drawn).
    double Switch(const std::string& scene) {
        auto t0 = Clock::now();
        h.LoadScene(scene);
        screen->PrepareScene();
        h.Step();
        screen->Draw();
        return Ms(Clock::now() - t0);
    }
    ~Game() {
        screen.reset();
        SceneKit::gameManagerTemplate = {};
        SceneKit::soundManagerTemplate = {};
        SceneKit::achievementsManagerTemplate = {};
    }
};

// The scene switched to and from.
std::string other(const std::string& scene) { return scene == SceneNames::kMap ? SceneNames::kPoliceStation : SceneNames::kMap; }

void SceneBench(benchmark::State& state, const std::string& scene) {
    Game g;
    if (!SceneCatalogue::Has(scene)) {
        state.SkipWithError("not built yet");
        return;
    }
    if (!g.screen || !g.screen->Ok()) {
        state.SkipWithError("no off-screen platform");
        return;
    }
    const double cold = g.Switch(scene);
    // The next run: nothing in memory, every picture in the art cache. Its first scene also pays
    // for what a new window makes once (fonts, pages); a run reaches this one from another.
    g.Switch(other(scene));
    g.NewScreen();
    const double diskFirst = g.Switch(scene);
    g.Switch(other(scene));
    g.NewScreen();
    g.Switch(other(scene));
    const double disk = g.Switch(scene);
    // The first frame after the switch, alone.
    auto f0 = Clock::now();
    g.h.Step();
    g.screen->Draw();
    const double firstFrame = Ms(Clock::now() - f0);

    std::vector<double> warm;
    for (auto _ : state) {
        g.Switch(other(scene));
        const double ms = g.Switch(scene);
        warm.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    // Steady frames as the steady-frame test takes them: past the scene's opening, the level's
    // clock full again, then 300 frames drawn.
    g.h.Advance(8);
    if (SceneObject* level = SceneObject::Find("Level"))
        if (auto* controller = level->GetComponent<LevelManager>()) controller->currentTime = controller->OverallTime;
    std::vector<double> frames;
    frames.reserve(300);  // the benchmark's own list is not the frame's
    const uint64_t before = AllocCounter::Count();
    for (int i = 0; i < 300; ++i) {
        auto t0 = Clock::now();
        g.h.Step();
        g.screen->Draw();
        frames.push_back(Ms(Clock::now() - t0) * 1000);
    }
    const double allocs = static_cast<double>(AllocCounter::Count() - before) / 300.0;
    std::sort(warm.begin(), warm.end());
    std::sort(frames.begin(), frames.end());
    state.counters["cold_ms"] = cold;
    state.counters["disk_ms"] = disk;
    state.counters["disk_first_ms"] = diskFirst;
    state.counters["warm_ms"] = warm.empty() ? 0 : warm[warm.size() / 2];
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["frame_p50_us"] = frames[frames.size() / 2];
    state.counters["frame_p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["frame_max_us"] = frames.back();
    state.counters["allocs/frame"] = allocs;
}

// Registered before main from the tables alone: the core's scenes, then the activities.
[[maybe_unused]] const bool registered = [] {
    std::vector<std::string> scenes{SceneNames::kMainMenu, SceneNames::kPoliceStation, SceneNames::kMap};
    for (const Activity& a : Activities::All()) scenes.push_back(a.scene);
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("BM_Scene/" + scene).c_str(), [scene](benchmark::State& s) { SceneBench(s, scene); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();
}  // namespace
