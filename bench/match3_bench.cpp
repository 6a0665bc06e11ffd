// The match-3 level's frame cost: the real scene at a quiet moment (the board dealt, the clock
// running) and at its busiest (a finger drawing a chain of six along a row, every sweet of it
// popping with a mega sweet left behind, the columns refilling), with the heap allocations per
// frame as a counter.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "minigames/match3/level_manager_match3.h"
#include "minigames/match3/match3_gameplay.h"
#include "minigames/match3/match3_scene.h"
#include "minigames/match3/match3_sweet.h"

namespace {
struct Match3Run {
    Harness h;
    Match3Run() {
        Log::SetConsole(false);
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [](SceneObject& root) { root.AddComponent<GameManager>(); }};
        SceneCatalogue::Register(Activities::kMatch3Scene, Match3Scene::Build);
        h.LoadScene(Activities::kMatch3Scene);
        h.Step();
        // The clock never ends a run that is measured.
        level().OverallTime = level().currentTime = 1e6f;
        h.Advance(3);
    }
    ~Match3Run() { SceneKit::gameManagerTemplate = {}; }
    LevelManager_Match3& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_Match3>(); }
    Match3_GamePlay& board() { return *level().Board(); }
    Vector2 Cell(int column, int row) {
        Vector3 p = board().At(column, row)->transform().Position();
        return {p.x, p.y};
    }
};
}  // namespace

static void BM_Match3QuietFrame(benchmark::State& state) {
    Match3Run run;
    AllocCounter::Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_Match3QuietFrame)->Unit(benchmark::kMicrosecond);

// A row painted one kind (not measured), pressed at one end, dragged over the rest a sweet a
// frame and let go: the chain line, the pop of six, the mega sweet and the refill.
static void BM_Match3BusiestFrame(benchmark::State& state) {
    Match3Run run;
    uint64_t allocs = 0;
    int64_t frames = 0;
    int phase = 0, row = 0;
    for (auto _ : state) {
        if (phase == 0) {
            state.PauseTiming();
            row = (row + 1) % Match3Rules::kRows;
            for (int c = 0; c < Match3Rules::kColumns; ++c) run.board().At(c, row)->SetKind(2);
            state.ResumeTiming();
        }
        const uint64_t before = AllocCounter::Count();
        if (phase == 0) run.h.PressWorld(run.Cell(0, row));
        else if (phase < Match3Rules::kColumns) run.h.MoveWorld(run.Cell(phase, row));
        else if (phase == Match3Rules::kColumns) run.h.ReleaseWorld(run.Cell(Match3Rules::kColumns - 1, row));
        else run.h.Step();
        phase = (phase + 1) % 12;
        allocs += AllocCounter::Count() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_Match3BusiestFrame)->Unit(benchmark::kMicrosecond);
