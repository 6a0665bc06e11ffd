// Game core costs: a frame of the hub and of a level scene with every shared screen, and a
// pass through the loading scene (save, switch). Goals: a frame under 1 ms, the switch under 50 ms.
#include <benchmark/benchmark.h>

#include "app/scenes.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "core/scene_names.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace {
class BenchLevel : public LevelManager {};

void BootToHub(Harness& h) {
    Log::SetConsole(false);
    RegisterGameScenes();
    h.LoadScene(SceneNames::kBoot);
    h.RunUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 6);
    h.LoadScene("PoliceStation");
    h.Step(2);
}

void BM_HubFrame(benchmark::State& state) {
    Harness h;
    BootToHub(h);
    for (auto _ : state) h.Step();
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
    Harness h;
    BootToHub(h);
    SceneCatalogue::Register("Bench Level", [] {
        ReferenceManager& refs = SceneKit::MainCamera();
        SceneKit::TransitionStar(refs);
        SceneObject& obj = SceneObject::Create("Level");
        auto& level = obj.AddComponent<BenchLevel>();
        level.OverallTime = 1e9f;
        refs.Level = obj;
        LevelUI::Build(refs, level);
    });
    h.LoadScene("Bench Level");
    h.Step(2);
    for (auto _ : state) h.Step();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_ThroughLoading(benchmark::State& state) {
    Harness h;
    BootToHub(h);
    for (auto _ : state) {
        GameManager::instance->SceneToLoad = "PoliceStation";
        h.LoadScene("Loading");
        h.RunUntil([] { return SceneManager::ActiveSceneName() == "PoliceStation"; }, 1);
    }
}
BENCHMARK(BM_ThroughLoading)->Unit(benchmark::kMillisecond);
}  // namespace
