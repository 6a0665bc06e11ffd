// The numbers match's frame cost: the real scene at a quiet moment (the cars waiting, the clock
// running) and at its busiest (a car dragged to and fro over the bays, its body meeting theirs),
// with the heap allocations per frame as a counter.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "minigames/numbers_match/level_manager_numbers_match.h"
#include "minigames/numbers_match/numbers_match_scene.h"

namespace {
struct NumbersRun {
    Harness h;
    NumbersRun() {
        Log::SetConsole(false);
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [](SceneObject& root) { root.AddComponent<GameManager>(); }};
        SceneCatalogue::Register(Activities::Get(ActivityId::NumbersMatch).scene, NumbersMatchScene::Build);
        h.LoadScene(Activities::Get(ActivityId::NumbersMatch).scene);
        h.Step();
        // The clock never ends a run that is measured.
        level().OverallTime = level().currentTime = 1e6f;
        h.Advance(1);
    }
    ~NumbersRun() { SceneKit::gameManagerTemplate = {}; }
    LevelManager_NumbersMatch& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_NumbersMatch>(); }
};

}  // namespace

static void BM_NumbersMatchQuietFrame(benchmark::State& state) {
    NumbersRun run;
    AllocCounter::Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_NumbersMatchQuietFrame)->Unit(benchmark::kMicrosecond);

static void BM_NumbersMatchDraggingFrame(benchmark::State& state) {
    NumbersRun run;
    run.h.PressWorld(Vector2(run.level().ObjectiveCars.front()->transform.Position()));
    int frame = 0;
    AllocCounter::Frames(state, [&] {
        const float x = -6.5f + 13.0f * static_cast<float>(frame++ % 240) / 240.0f;
        run.h.MoveWorld({x, -1.5f});
    });
}
BENCHMARK(BM_NumbersMatchDraggingFrame)->Unit(benchmark::kMicrosecond);
