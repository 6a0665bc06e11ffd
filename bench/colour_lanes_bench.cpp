// The colour lanes' frame cost: the real scene at a quiet moment (the queues standing, the clock
// running) and at its busiest (24 cars, a finger drawing a trail across the roads while sent cars
// drive off), with the heap allocations per frame as a counter.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "minigames/colour_lanes/colour_lanes_scene.h"
#include "minigames/colour_lanes/level_manager_match_colour.h"
#include "minigames/colour_lanes/match_colour_car.h"
#include "minigames/colour_lanes/match_colour_lane.h"
#include "minigames/colour_lanes/match_colour_road.h"

namespace {
struct LanesRun {
    Harness h;
    explicit LanesRun(int difficulty) {
        Log::SetConsole(false);
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [difficulty](SceneObject& root) {
                                                   auto& gm = root.AddComponent<GameManager>();
                                                   gm.Lvl4_Difficulty = difficulty;
                                                   // The clock never ends a run that is measured.
                                               }};
        SceneCatalogue::Register(Activities::Get(ActivityId::ColourLanes).scene, ColourLanesScene::Build);
        Start();
    }
    ~LanesRun() { SceneKit::gameManagerTemplate = {}; }
    void Start() {
        h.LoadScene(Activities::Get(ActivityId::ColourLanes).scene);
        h.Step();
        level().OverallTime = level().currentTime = 1e6f;
        h.Advance(1.5f);
    }
    LevelManager_MatchColour& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_MatchColour>(); }
    MatchColour_Car* Front() {
        for (auto& lane : level().Lanes) {
            auto& queue = lane->GetComponent<MatchColour_Lane>()->LaneQueue;
            if (!queue.empty() && queue.front() && queue.front()->GetComponent<Collider2D>()->enabled())
                return queue.front()->GetComponent<MatchColour_Car>();
        }
        return nullptr;
    }
    Vector2 RoadFor(int colour) {
        for (auto& lane : level().Lanes)
            for (auto* road : lane->GetComponentsInChildren<MatchColour_Road>())
                if (road->roadColour == colour) return Vector2(road->transform().Position()) + Vector2{3.4f, 0};
        return {};
    }
};
}  // namespace

static void BM_ColourLanesQuietFrame(benchmark::State& state) {
    LanesRun run(1);
    AllocCounter::Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_ColourLanesQuietFrame)->Unit(benchmark::kMicrosecond);

// Each car pressed, its trail drawn over every road on the way to its own, and sent; a new deal
// (not measured) once all 24 have gone.
static void BM_ColourLanesBusiestFrame(benchmark::State& state) {
    LanesRun run(3);
    uint64_t allocs = 0;
    int64_t frames = 0;
    int phase = 0;
    Vector2 from, to;
    for (auto _ : state) {
        const uint64_t before = AllocCounter::Count();
        if (phase == 0) {
            MatchColour_Car* car = run.Front();
            if (!car) {
                state.PauseTiming();
                if (run.level().Cars.empty()) run.Start();
                else run.h.Step();
                state.ResumeTiming();
                continue;
            }
            from = Vector2(car->transform().Position());
            to = run.RoadFor(car->carColour);
            run.h.PressWorld(from);
        } else if (phase < 24) {
            // Down over the lowest road, then up to the car's own.
            const float t = static_cast<float>(phase) / 23.0f;
            run.h.MoveWorld(t < 0.5f ? Vector2{from.x + (to.x - from.x) * t * 2, -2.95f}
                                     : Vector2{to.x, -2.95f + (to.y + 2.95f) * (t - 0.5f) * 2});
        } else {
            run.h.ReleaseWorld(to);
        }
        phase = (phase + 1) % 25;
        allocs += AllocCounter::Count() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_ColourLanesBusiestFrame)->Unit(benchmark::kMicrosecond);
