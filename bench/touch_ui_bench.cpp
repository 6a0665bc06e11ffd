// A held finger over a busy interface: every frame hit-tests the canvases, lays out a scrolling
// grid and drags it. Part of the headless frame budget (under 1 ms a frame for everything).
#include <benchmark/benchmark.h>

#include "engine/harness.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

static void BM_FrameWithFingerOnScrollingGrid(benchmark::State& state) {
    Log::SetConsole(false);
    Harness h;
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // A menu of panels and buttons around the list, as a level's interface has.
    for (int i = 0; i < 40; ++i) {
        auto& b = CreateUIObject("Bttn " + std::to_string(i), canvas, {80, 80}, {-900.0f + 45 * i, 480});
        b.AddComponent<Image>();
        b.AddComponent<Button>();
        CreateUIObject("Label", b).AddComponent<Text>().text = "GO";
    }
    auto& view = CreateUIObject("Scroll", canvas, {1200, 800});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content = CreateUIObject("Content", view, {1200, 0});
    auto& rt = *content.GetComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 1};
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = {280, 200};
    grid.spacing = {20, 20};
    grid.fitHeight = true;
    scroll.content = rt;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        auto& tile = CreateUIObject("Tile " + std::to_string(i), content);
        tile.AddComponent<Image>();
        tile.AddComponent<Button>();
    }
    h.Step();
    h.PressScreen({960, 540});
    float y = 540;
    for (auto _ : state) {
        y = y > 800 ? 300 : y + 3;
        Input::FeedPointer(true, {960, y});
        h.Step();
    }
    h.Release();
}
BENCHMARK(BM_FrameWithFingerOnScrollingGrid)->Arg(24)->Arg(100)->Unit(benchmark::kMicrosecond);
