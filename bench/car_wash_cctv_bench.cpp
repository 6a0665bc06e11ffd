// Frame costs of the car wash, the CCTV and face paint: each real scene at a quiet moment and at
// its busiest (the hose washing while foam and dirt animate; a digit traced with its trail
// painted; the camera views switching; a long stroke painted), with the heap allocations per
// frame as a counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_manager.h"
#include "engine/ui/slider.h"
#include "minigames/car_wash/car_wash_scene.h"
#include "minigames/car_wash/level_manager_car_wash.h"
#include "minigames/cctv/cctv_number.h"
#include "minigames/cctv/cctv_scene.h"
#include "minigames/cctv/level_manager_cctv.h"
#include "screens/face_paint/face_paint_scene.h"
#include "screens/face_paint/facepaint_creator.h"

using AllocCounter::Frames;

namespace {
struct SceneRun {
    Harness h;
    explicit SceneRun(const char* scene, void (*build)()) {
        Log::SetConsole(false);
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [](SceneObject& root) { root.AddComponent<GameManager>(); }};
        SceneCatalogue::Register(scene, build);
        h.LoadScene(scene);
        h.Step(5);
    }
    ~SceneRun() { SceneKit::gameManagerTemplate = {}; }
};

Vector2 PositionOf(const Ref<SceneObject>& o) { return Vector2(o->transform.Position()); }
}  // namespace

static void BM_CarWashIdleFrame(benchmark::State& state) {
    SceneRun run("Car Wash", CarWashScene::Build);
    AllocCounter::Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_CarWashIdleFrame)->Unit(benchmark::kMicrosecond);

// Every spot soaped, the hose swept to and fro over the car.
static void BM_CarWashHosingFrame(benchmark::State& state) {
    SceneRun run("Car Wash", CarWashScene::Build);
    auto& level = *SceneObject::Find("Level")->GetComponent<LevelManager_CarWash>();
    run.h.Tap("SpongeButton");
    run.h.PressWorld(PositionOf(level.Stage1Cols.front()));
    for (auto& spot : level.Stage1Cols) run.h.DragToWorld(PositionOf(spot), 0.02f);
    run.h.Release();
    run.h.Step();
    run.h.PressWorld(level.Hose->GetComponent<Collider2D>()->bounds().Center());
    int frame = 0;
    AllocCounter::Frames(state, [&] {
        const float x = -3.0f + 6.0f * static_cast<float>(frame++ % 120) / 120.0f;
        run.h.MoveWorld({x, 0.5f});
    });
}
BENCHMARK(BM_CarWashHosingFrame)->Unit(benchmark::kMicrosecond);

static void BM_CctvIdleFrame(benchmark::State& state) {
    SceneRun run("Level 6 - CCTV", CctvScene::Build);
    AllocCounter::Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_CctvIdleFrame)->Unit(benchmark::kMicrosecond);

// The finger going round the current digit's points, painting its trail.
static void BM_CctvTracingFrame(benchmark::State& state) {
    SceneRun run("Level 6 - CCTV", CctvScene::Build);
    auto& level = *SceneObject::Find("Level")->GetComponent<LevelManager_CCTV>();
    auto* number = level.ThisCode.front()->GetComponent<CCTV_Number>();
    std::vector<Vector2> path;
    for (auto& c : number->colliders) path.push_back(Vector2(c->transform().Position()) + Vector2{0.9f, 0});
    run.h.PressWorld(path.front());
    size_t i = 0;
    AllocCounter::Frames(state, [&] { run.h.MoveWorld(path[i++ % path.size()]); });
}
BENCHMARK(BM_CctvTracingFrame)->Unit(benchmark::kMicrosecond);

// The search: the slider swept across the five views.
static void BM_CctvSearchFrame(benchmark::State& state) {
    SceneRun run("Level 6 - CCTV", CctvScene::Build);
    auto& level = *SceneObject::Find("Level")->GetComponent<LevelManager_CCTV>();
    level.ThisCode.clear();
    run.h.Advance(4.5f);
    int frame = 0;
    AllocCounter::Frames(state, [&] {
        if (level.Slider) level.Slider->SetValue(static_cast<float>(frame++ % 300) / 60.0f);
        run.h.Step();
    });
}
BENCHMARK(BM_CctvSearchFrame)->Unit(benchmark::kMicrosecond);

// A stroke that has already run for a long while: its frames cost what a short one's do.
static void BM_FacePaintLongStrokeFrame(benchmark::State& state) {
    SceneRun run("Level 8 - Face Paint", FacePaintScene::Build);
    run.h.PressWorld({0, 0});
    int frame = 0;
    auto next = [&] {
        const float t = static_cast<float>(frame++) * 0.05f;
        run.h.MoveWorld({3.0f * std::sin(t), 3.0f * std::cos(t * 0.7f)});
    };
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) next();
    AllocCounter::Frames(state, next);
}
BENCHMARK(BM_FacePaintLongStrokeFrame)->Arg(10)->Arg(3000)->Unit(benchmark::kMicrosecond);
