#include <gtest/gtest.h>

#include <cmath>

#include "engine/harness.h"
#include "engine/input.h"
#include "engine/touch_dispatch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace {
struct CanvasScene {
    Harness h;
    SceneObject& canvas = SceneObject::Create("Canvas");
    CanvasScene() { canvas.AddComponent<Canvas>(); }
};

// The camera selector: 0 to 4 across a 1000 unit track with a handle.
struct SliderScene : CanvasScene {
    Slider* slider = nullptr;
    std::vector<float> heard;
    SliderScene() {
        auto& obj = CreateUIObject("Slider", canvas, {1000, 60});
        obj.AddComponent<Image>();
        slider = &obj.AddComponent<Slider>();
        slider->maxValue = 4;
        auto& area = CreateUIObject("Handle Slide Area", obj);
        area.GetComponent<RectTransform>()->Stretch();
        auto& handle = CreateUIObject("Handle", area, {40, 0});
        handle.GetComponent<RectTransform>()->anchorMin = {0, 0};
        handle.GetComponent<RectTransform>()->anchorMax = {0, 1};
        slider->handleRect = *handle.GetComponent<RectTransform>();
        auto& fill = CreateUIObject("Fill", obj);
        fill.GetComponent<RectTransform>()->Stretch();
        slider->fillRect = *fill.GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        h.Step();
    }
    // The screen point at this fraction along the track.
    Vector2 At(float fraction) const { return Canvas::CanvasToScreen({460 + 1000 * fraction, 540}); }
};
}  // namespace

TEST(Slider, DragSetsTheValue) {
    SliderScene s;
    s.h.PressScreen(s.At(0.25f));
    EXPECT_NEAR(s.slider->value(), 1, 1e-4);
    s.h.DragToScreen(s.At(0.725f), 0.2f);
    EXPECT_NEAR(s.slider->value(), 2.9f, 1e-3);
    EXPECT_EQ(static_cast<int>(s.slider->value()), 2);  // the views truncate
    s.h.DragToScreen(s.At(1.5f), 0.1f);                 // past the end
    EXPECT_EQ(s.slider->value(), 4);
    s.h.Release();
    EXPECT_NEAR(s.slider->fillRect->anchorMax.x, 1, 1e-5);
    EXPECT_NEAR(s.slider->handleRect->anchorMin.x, 1, 1e-5);
    EXPECT_FALSE(s.heard.empty());
    EXPECT_EQ(s.heard.back(), 4);
}

TEST(Slider, WholeNumbersClampingAndListeners) {
    SliderScene s;
    s.slider->wholeNumbers = true;
    s.h.TapScreen(s.At(0.6f));  // 2.4
    EXPECT_EQ(s.slider->value(), 2);
    s.heard.clear();
    s.slider->SetValue(2.2f);  // rounds to the same value: no change heard
    EXPECT_TRUE(s.heard.empty());
    struct Case {
        float in, out;
    };
    for (auto c : {Case{7, 4}, Case{-1, 0}, Case{NAN, 0}, Case{3.6f, 4}}) {
        s.slider->SetValue(c.in);
        EXPECT_EQ(s.slider->value(), c.out) << c.in;
    }
    s.slider->SetValueWithoutNotify(1);
    EXPECT_EQ(s.heard, (std::vector<float>{4, 0, 4}));
    s.slider->interactable = false;
    s.h.TapScreen(s.At(0.9f));
    EXPECT_EQ(s.slider->value(), 1);
    // A range given backwards still bounds the value.
    s.slider->minValue = 4;
    s.slider->maxValue = 0;
    s.slider->SetValue(9);
    EXPECT_EQ(s.slider->value(), 4);
}

TEST(ScrollRect, NormalisedPositionMovesTheContent) {
    CanvasScene s;
    auto& view = CreateUIObject("Scroll View", s.canvas, {400, 300});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content = *CreateUIObject("Content", view, {1000, 900}).GetComponent<RectTransform>();
    content.anchorMin = content.anchorMax = content.pivot = {0, 1};  // top left of the view
    scroll.content = content;
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0, 1e-4);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4);  // at the top
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content.anchoredPosition.y, 600, 1e-3);  // the bottom shows
    scroll.SetNormalizedPosition({0.5f, 0.25f});
    EXPECT_NEAR(content.anchoredPosition.x, -300, 1e-3);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.25f, 1e-4);
    scroll.SetHorizontalNormalizedPosition(7);  // held at the end
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1, 1e-4);

    // Dragging follows the finger and stops at the ends.
    scroll.SetNormalizedPosition({0, 1});
    Vector2 start = view.GetComponent<RectTransform>()->ScreenCentre();
    s.h.PressScreen(start);
    s.h.DragToScreen({start.x - 100, start.y - 150}, 0.2f);  // left and up: towards the end and the bottom
    EXPECT_NEAR(content.anchoredPosition.x, -100, 1e-3);
    EXPECT_NEAR(content.anchoredPosition.y, 150, 1e-3);
    s.h.DragToScreen({start.x + 500, start.y - 2000}, 0.2f);
    s.h.Release();
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0, 1e-4);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);

    // Content smaller than its view does not move.
    scroll.vertical = true;
    content.sizeDelta = {200, 100};
    content.anchoredPosition = {};
    scroll.SetNormalizedPosition({1, 0});
    EXPECT_EQ(content.anchoredPosition, Vector2{});
}

TEST(LayoutGroup, RowWithSpacingPaddingAndAlignment) {
    CanvasScene s;
    auto& row = CreateUIObject("Numbers", s.canvas, {1000, 200});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 20;
    group.padding = {10, 0, 30, 0};
    std::vector<RectTransform*> labels;
    for (int i = 0; i < 3; ++i) labels.push_back(CreateUIObject(std::to_string(i), row, {100, 50}).GetComponent<RectTransform>());
    // The row's left edge is at canvas x 460, its top at 640.
    struct Case {
        TextAnchor align;
        float firstX, top;
    };
    for (auto c : {Case{TextAnchor::UpperLeft, 470, 610},
                   Case{TextAnchor::MiddleCenter, 460 + 10 + (990 - 340) / 2.0f, 640 - 30 - (170 - 50) / 2.0f},
                   Case{TextAnchor::LowerRight, 460 + 1000 - 340, 490}}) {
        group.childAlignment = c.align;
        for (int i = 0; i < 3; ++i) {
            Rect r = labels[i]->CanvasRect();
            EXPECT_NEAR(r.x, c.firstX + i * 120, 1e-3) << static_cast<int>(c.align) << " child " << i;
            EXPECT_NEAR(r.y + r.height, c.top, 1e-3) << static_cast<int>(c.align);
        }
    }
    // Hiding a child closes the gap; changing the spacing moves the others at once.
    group.childAlignment = TextAnchor::UpperLeft;
    labels[0]->sceneObject().SetActive(false);
    group.spacing = 50;
    EXPECT_NEAR(labels[1]->CanvasRect().x, 470, 1e-3);
    EXPECT_NEAR(labels[2]->CanvasRect().x, 620, 1e-3);
}

TEST(LayoutGroup, GridFillsRowsAndFollowsNewChildren) {
    CanvasScene s;
    auto& grid = CreateUIObject("adParent", s.canvas, {700, 400});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {200, 150};
    g.spacing = {25, 10};
    auto tile = [&](int i) { return CreateUIObject("Tile " + std::to_string(i), grid).GetComponent<RectTransform>(); };
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back(tile(i));
    // 700 wide holds three 200 cells with 25 between them; the fourth starts the next row.
    Rect first = tiles[0]->CanvasRect(), fourth = tiles[3]->CanvasRect();
    EXPECT_EQ(first, (Rect{610, 590, 200, 150}));
    EXPECT_EQ(tiles[2]->CanvasRect().x, 610 + 450);
    EXPECT_EQ(fourth, (Rect{610, 430, 200, 150}));
    tiles.push_back(tile(4));
    EXPECT_EQ(tiles[4]->CanvasRect().x, 835);
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 2;
    EXPECT_EQ(tiles[2]->CanvasRect(), (Rect{610, 430, 200, 150}));
    // A list's content grows to hold its rows: 3 rows of 150 with 10 between.
    g.fitHeight = true;
    EXPECT_NEAR(grid.GetComponent<RectTransform>()->LocalSize().y, 470, 1e-3);
}

TEST(LayoutGroup, ScrollingListGrowsWithItsRows) {
    CanvasScene s;
    auto& view = CreateUIObject("Scroll View", s.canvas, {600, 400});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    auto& content = CreateUIObject("Content", view, {600, 0});
    auto& rt = *content.GetComponent<RectTransform>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, 0};
    auto& list = content.AddComponent<VerticalLayoutGroup>();
    list.spacing = 10;
    list.fitHeight = true;
    list.childAlignment = TextAnchor::UpperCenter;
    scroll.content = rt;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 10; ++i) {
        auto& row = CreateUIObject("Row " + std::to_string(i), content, {500, 100});
        row.AddComponent<Image>();
        rows.push_back(row.GetComponent<RectTransform>());
    }
    EXPECT_NEAR(rt.LocalSize().y, 1090, 1e-3);
    scroll.SetVerticalNormalizedPosition(1);  // scrolled to the top
    Rect viewRect = view.GetComponent<RectTransform>()->CanvasRect();
    Rect first = rows[0]->CanvasRect();
    EXPECT_NEAR(first.y + first.height, viewRect.y + viewRect.height, 1e-3);
    EXPECT_NEAR(first.x, viewRect.x + 50, 1e-3);  // centred across the list
    scroll.SetVerticalNormalizedPosition(0);
    Rect last = rows[9]->CanvasRect();
    EXPECT_NEAR(last.y, viewRect.y, 1e-3);
    // Rows scrolled out of the window are not touched through it.
    EXPECT_EQ(TouchDispatcher::HitAt(rows[0]->ScreenCentre()), nullptr);
    // A row without a handler of its own passes the touch to the list.
    EXPECT_EQ(TouchDispatcher::HitAt(rows[9]->ScreenCentre()), &view);
}
