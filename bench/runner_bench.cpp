// Frame costs of the chase, on the real scene at difficulty 3: a quiet stretch (the course and
// its background running, nothing spawning) and the busiest (obstacles and stars spawning, the
// officer jumping and dashing at full speed), with the heap allocations per frame as a counter.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "minigames/runner/level_manager_runner.h"
#include "minigames/runner/platform_spawner.h"
#include "minigames/runner/runner_player.h"
#include "minigames/runner/runner_scene.h"
#include "minigames/runner/spawn_manager.h"

namespace {
struct ChaseRun {
    Harness h;
    LevelManager_Runner* level = nullptr;
    Runner_Player* officer = nullptr;

    explicit ChaseRun(bool spawning) {
        Log::SetConsole(false);
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [](SceneObject& root) {
                                                   auto& gm = root.AddComponent<GameManager>();
                                                   gm.Lvl11_Difficulty = 3;
                                               }};
        const char* scene = Activities::Get(ActivityId::Runner).scene;
        SceneCatalogue::Register(scene, RunnerScene::Build);
        h.LoadScene(scene);
        h.Step(2);
        level = LevelManager_Runner::Find();
        officer = level->character->GetComponent<Runner_Player>();
        // The run never ends and nothing stops the officer: the obstacles still come and are
        // still met, but no longer count as a crash, and the floor has no holes.
        level->useTimer = false;
        SceneObject* theme = level->Themes[static_cast<size_t>(level->rand)].get();
        theme->GetComponentInChildren<PlatformSpawner>()->gapsAllowed = false;
        for (auto& o : theme->GetComponentInChildren<ObstacleSpawner>()->objectPool) o->SetTag("Untagged");
        if (!spawning) {
            theme->GetComponentInChildren<ObstacleSpawner>()->Spawning = false;
            for (auto* s : theme->GetComponentsInChildren<SpawnManager>()) s->StopObjectSpawn();
        }
        // Into a steady state: pools out, the background well under way.
        h.Advance(5);
    }
    ~ChaseRun() { SceneKit::gameManagerTemplate = {}; }
};

}  // namespace

static void BM_RunnerQuietFrame(benchmark::State& state) {
    ChaseRun run(false);
    AllocCounter::Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_RunnerQuietFrame)->Unit(benchmark::kMicrosecond);

static void BM_RunnerBusiestFrame(benchmark::State& state) {
    ChaseRun run(true);
    int frame = 0;
    AllocCounter::Frames(state, [&] {
        if (frame % 45 == 0) run.officer->Jump();
        if (run.officer->canDash) run.officer->Dash(1);
        ++frame;
        run.h.Step();
    });
}
BENCHMARK(BM_RunnerBusiestFrame)->Unit(benchmark::kMicrosecond);
