// Frame costs of the driving test and the car park: each real scene at a quiet moment (the car
// waiting) and at its busiest (the finger held and circling, the car chasing it nose first on
// the real physics, the camera following on the course, the bar easing on in the car park), with
// the heap allocations per frame as a counter.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "minigames/driving_test/driving_test_scene.h"
#include "minigames/parking/level_manager_parking.h"
#include "minigames/parking/parking_scene.h"

using AllocCounter::Frames;

namespace {
struct SceneRun {
    Harness h;
    SceneRun(ActivityId id, void (*build)()) {
        Log::SetConsole(false);
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [](SceneObject& root) { root.AddComponent<GameManager>(); }};
        SceneCatalogue::Register(Activities::Get(id).scene, build);
        h.LoadScene(Activities::Get(id).scene);
        h.Step(5);
    }
    ~SceneRun() { SceneKit::gameManagerTemplate = {}; }
};

// The finger on a circle round a point, a turn every two seconds.
Vector2 Circling(Vector2 centre, float radius, int frame) {
    const float a = static_cast<float>(frame % 120) / 120.0f * 6.2831853f;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}
}  // namespace

static void BM_DrivingTestQuietFrame(benchmark::State& state) {
    SceneRun run(ActivityId::DrivingTest, DrivingTestScene::Build);
    Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_DrivingTestQuietFrame)->Unit(benchmark::kMicrosecond);

// Round and round the start tile: steering, driving, bumping the kerbs, the camera on the car.
static void BM_DrivingTestDrivingFrame(benchmark::State& state) {
    SceneRun run(ActivityId::DrivingTest, DrivingTestScene::Build);
    int frame = 0;
    run.h.PressWorld(Circling({0, -1}, 2, frame));
    run.h.Advance(1);
    Frames(state, [&] { run.h.MoveWorld(Circling({0, -1}, 2, ++frame)); });
}
BENCHMARK(BM_DrivingTestDrivingFrame)->Unit(benchmark::kMicrosecond);

static void BM_ParkingQuietFrame(benchmark::State& state) {
    SceneRun run(ActivityId::Parking, ParkingScene::Build);
    Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_ParkingQuietFrame)->Unit(benchmark::kMicrosecond);

// The car chasing the finger round the aisle past every parked car, the bar easing up.
static void BM_ParkingDrivingFrame(benchmark::State& state) {
    SceneRun run(ActivityId::Parking, ParkingScene::Build);
    SceneObject::Find("Level")->GetComponent<LevelManager_Parking>()->curScore = 2;
    int frame = 0;
    run.h.PressWorld({0, -1.2f});
    run.h.Advance(2);
    Frames(state, [&] { run.h.MoveWorld(Circling({0, -1.2f}, 1, ++frame)); });
}
BENCHMARK(BM_ParkingDrivingFrame)->Unit(benchmark::kMicrosecond);
