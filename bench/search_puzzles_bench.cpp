// Frame cost of the hidden items, the jigsaw and the luggage scanner: the real scenes, at a quiet
// moment and at their busiest, with the heap allocations a frame makes.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "audio/sound_manager.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "minigames/bag_scanning/bag_scanning_scene.h"
#include "minigames/bag_scanning/level_manager_scan_bags.h"
#include "minigames/hidden_items/hi_item.h"
#include "minigames/hidden_items/hi_spawner.h"
#include "minigames/hidden_items/hidden_items_scene.h"
#include "minigames/hidden_items/level_manager_hidden_items.h"
#include "minigames/jigsaw/jigsaw_piece.h"
#include "minigames/jigsaw/jigsaw_puzzle.h"
#include "minigames/jigsaw/jigsaw_scene.h"
#include "minigames/jigsaw/level_manager_jigsaw.h"

using AllocCounter::Frames;

namespace {
// A level scene at difficulty 3, its tutorial already seen.
struct LevelRun {
    Harness h;
    LevelRun(ActivityId id, void (*build)()) {
        Log::SetConsole(false);
        const int slot = Activities::Get(id).slot;
        SceneKit::gameManagerTemplate = Prefab{"GameManager", [slot](SceneObject& root) {
                                                   auto& gm = root.AddComponent<GameManager>();
                                                   gm.Slot(slot).difficulty = 3;
                                                   gm.Slot(slot).tutorial = false;
                                               }};
        SceneCatalogue::Register(Activities::Get(id).scene, build);
        h.LoadScene(Activities::Get(id).scene);
        h.Step(3);
    }
    ~LevelRun() { SceneKit::gameManagerTemplate = {}; }
    template <typename T>
    T& level() {
        return *SceneObject::Find("Level")->GetComponent<T>();
    }
    // Benchmarks run far longer than a level's clock: keep it from running out.
    void EndlessClock() {
        auto& base = level<LevelManager>();
        base.OverallTime = base.currentTime = 1e9f;
    }
};

Vector2 Flat(Vector3 p) { return {p.x, p.y}; }
}  // namespace

// The cupboard at rest with the thing to find shown; the clock running.
static void BM_HiddenItemsQuietFrame(benchmark::State& state) {
    LevelRun run(ActivityId::HiddenItems, HiddenItemsScene::Build);
    run.h.Advance(4);
    run.EndlessClock();
    Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_HiddenItemsQuietFrame)->Unit(benchmark::kMicrosecond);

// A thing held and carried round the cupboard while all fifteen fade out and in again.
static void BM_HiddenItemsBusiestFrame(benchmark::State& state) {
    LevelRun run(ActivityId::HiddenItems, HiddenItemsScene::Build);
    auto& level = run.level<LevelManager_HiddenItems>();
    run.h.Advance(4);
    run.EndlessClock();
    HI_Item* held = level.HiddenItems.front().get();
    run.h.PressWorld(Flat(held->transform().Position()));
    int frame = 0;
    Frames(state, [&] {
        if (frame % 150 == 0) {
            level.changing = true;
            level.ItemsHidden = 9;
            level.StartRoutine(level.PickNewHiddenItem());
        }
        const float t = static_cast<float>(frame++) * 0.05f;
        run.h.MoveWorld({-3 + 3 * std::sin(t), -1 + 2 * std::cos(t)});
    });
}
BENCHMARK(BM_HiddenItemsBusiestFrame)->Unit(benchmark::kMicrosecond);

// Nine pieces laid out round the board, the clock running.
static void BM_JigsawQuietFrame(benchmark::State& state) {
    LevelRun run(ActivityId::Jigsaw, JigsawScene::Build);
    run.h.Advance(5.5f);
    run.EndlessClock();
    Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_JigsawQuietFrame)->Unit(benchmark::kMicrosecond);

// A piece carried back and forth across every slot, its contacts beginning and ending.
static void BM_JigsawBusiestFrame(benchmark::State& state) {
    LevelRun run(ActivityId::Jigsaw, JigsawScene::Build);
    run.h.Advance(5.5f);
    run.EndlessClock();
    auto& puzzle = *run.level<LevelManager_Jigsaw>().ingamePuzzle;
    SceneObject* piece = puzzle.LaidOut.back().get();
    piece->transform.localPosition = {8, 4, 0};
    run.h.Step();
    run.h.PressWorld({8, 4});
    int frame = 0;
    Frames(state, [&] {
        const float t = static_cast<float>(frame++) * 0.04f;
        // Never resting long enough over a slot to land.
        run.h.MoveWorld({3.2f * std::sin(t), 2.4f * std::sin(2.3f * t)});
    });
}
BENCHMARK(BM_JigsawBusiestFrame)->Unit(benchmark::kMicrosecond);

// The scanner on, a bag in the window, the screen rearranging.
static void BM_ScanBagsQuietFrame(benchmark::State& state) {
    LevelRun run(ActivityId::BagScanning, BagScanningScene::Build);
    auto& level = run.level<LevelManager_ScanBags>();
    run.EndlessClock();
    level.MachineOn();
    level.NextCase();
    run.h.Advance(2);
    Frames(state, [&] { run.h.Step(); });
}
BENCHMARK(BM_ScanBagsQuietFrame)->Unit(benchmark::kMicrosecond);

// The row of nine sliding to and fro through the window, every rotation running.
static void BM_ScanBagsBusiestFrame(benchmark::State& state) {
    LevelRun run(ActivityId::BagScanning, BagScanningScene::Build);
    auto& level = run.level<LevelManager_ScanBags>();
    run.EndlessClock();
    level.MachineOn();
    run.h.Step();
    int frame = 0;
    bool forward = true;
    Frames(state, [&] {
        if (frame++ % 30 == 0) {
            if (level.currentCase == level.TotalBagCount) forward = false;
            if (level.currentCase <= 1) forward = true;
            forward ? level.NextCase() : level.PreviousCase();
        }
        run.h.Step();
    });
}
BENCHMARK(BM_ScanBagsBusiestFrame)->Unit(benchmark::kMicrosecond);
