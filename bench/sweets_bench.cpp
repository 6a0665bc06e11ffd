// The sweets level's frame cost: the real scene, idle and while a shuffled board falls back in.
#include <benchmark/benchmark.h>

#include "audio/sound_manager.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "minigames/sweets/match_sweets_manager.h"
#include "minigames/sweets/sweets_scene.h"

namespace {
struct SweetsRun {
    Harness h;
    SweetsRun() {
        Log::SetConsole(false);
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [](SceneObject& root) { root.AddComponent<GameManager>(); }};
        SceneCatalogue::Register(Activities::Get(ActivityId::Sweets).scene, SweetsScene::Build);
        h.LoadScene(Activities::Get(ActivityId::Sweets).scene);
        h.Step(3);
    }
    ~SweetsRun() { SceneKit::gameManagerTemplate = {}; }
    MatchSweets_Manager& board() { return *SceneObject::Find("GameBoard")->GetComponent<MatchSweets_Manager>(); }
};
}  // namespace

static void BM_SweetsIdleFrame(benchmark::State& state) {
    SweetsRun run;
    for (auto _ : state) run.h.Step();
}
BENCHMARK(BM_SweetsIdleFrame)->Unit(benchmark::kMicrosecond);

// Every sweet falling at once, probing below itself each frame: the board's busiest frames.
static void BM_SweetsShuffleFrames(benchmark::State& state) {
    SweetsRun run;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 120 == 0) run.board().OnResetBoard();
        run.h.Step();
    }
}
BENCHMARK(BM_SweetsShuffleFrames)->Unit(benchmark::kMicrosecond);
