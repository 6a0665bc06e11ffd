/*
 * Checks the interface helpers on small scenes built in code: scroll positions, anchors, screen
 * rectangles, grid cells, sprite proportions and the clock's animation. The geometry functions are
 * called directly and give their answer at once. The components instead do their work during a
 * frame, so those tests change the inputs, call h.Step() and then read the result. Sizes are
 * chosen so that the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "qzutils/clock_invoker.h"
#include "qzutils/grid_fit.h"
#include "qzutils/layout_element_correction.h"
#include "qzutils/ui_geometry.h"

using QZUtils::UI;

namespace {

struct QZUIWidgets : ::testing::Test {
    QZUIWidgets() {
        Log::SetConsole(false);
        canvas.AddComponent<Canvas>();
        // Called for its effect on the canvas object, since the result is dropped; a later test
        // fetches the canvas's RectTransform with GetComponent.
        RectTransform::Of(canvas);
    }
    // Must stay above canvas: members are initialised in the order they are declared, and the
    // harness has to exist before a scene object is created.
    Harness h;
    SceneObject& canvas = SceneObject::Create("Canvas");
};

// A 400 x 300 view over a 1000-tall list with rows of 100 anchored at its top.
struct QZUIList : QZUIWidgets {
    QZUIList() {
        auto& view = CreateUIObject("Scroll View", canvas, {400, 300});
        scroll = &view.AddComponent<ScrollRect>();
        auto& contentObject = CreateUIObject("Content", view, {400, 1000});
        content = contentObject.GetComponent<RectTransform>();
        // With anchors and pivot at the top left, positions count from the content's top edge and
        // go negative downwards, so a row at y -500 begins 500 below the top.
        content->anchorMin = content->anchorMax = content->pivot = {0, 1};
        scroll->content = *content;
        auto& rowObject = CreateUIObject("Row", contentObject, {400, 100}, {0, -500});
        row = rowObject.GetComponent<RectTransform>();
        row->anchorMin = row->anchorMax = row->pivot = {0, 1};
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* row = nullptr;
};

TEST_F(QZUIList, ScrollPositionThatCentresAnItem) {
    // |y| - height * (1 - pivot y) = 500; centre 550 between 150 and 850.
    EXPECT_NEAR(UI::ScrollRect_GetVerticalNormalizedCentre(row, *scroll), (550.0f - 150) / 700, 1e-5);
    // The row's centre is now 50 below the top, and (50 - 150) / 700 is about -0.14, which is
    // raised to 0.
    row->anchoredPosition = {0, 0};
    EXPECT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(row, *scroll), 0);  // limited to 0..1
    // The centre is at 2050, and (2050 - 150) / 700 is about 2.7, which is lowered to 1.
    row->anchoredPosition = {0, -2000};
    EXPECT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(row, *scroll), 1);
}

TEST_F(QZUIList, ItemsMissingOrOutsideTheListGiveZero) {
    ScopedLogCapture log;
    EXPECT_EQ(UI::ScrollRect_GetVerticalNormalizedCentre(nullptr, *scroll), 0);
    EXPECT_TRUE(log->Contains("GetNormalizedVerticalPosition:/ Item passed was null", LogLevel::Error));
    // Its parent is the canvas and not the list's content, which makes it an item from outside.
    // The horizontal function reports this under the same message prefix as the vertical one.
    auto& stray = *CreateUIObject("Stray", canvas, {10, 10}).GetComponent<RectTransform>();
    EXPECT_EQ(UI::ScrollRect_GetHorizontalNormalizedCentre(&stray, *scroll), 0);
    EXPECT_TRUE(log->Contains("GetNormalizedVerticalPosition:/ Item passed was outside of scrollview", LogLevel::Error));
}

TEST_F(QZUIWidgets, AnchorsMoveToTheCornersWithoutMovingTheElement) {
    auto& panelObject = CreateUIObject("Panel", canvas, {800, 400});
    auto& childObject = CreateUIObject("Child", panelObject, {200, 100}, {100, 50});
    auto& child = *childObject.GetComponent<RectTransform>();
    Rect before = child.CanvasRect();
    UI::AnchorsToCornersAllChildren(panelObject.GetComponent<RectTransform>());
    Rect after = child.CanvasRect();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_NEAR(after.width, before.width, 1e-3);
    // Zero size and zero offset mean that the anchors alone now describe the rectangle: from 400 /
    // 800 to 600 / 800 across, and from 200 / 400 to 300 / 400 upwards.
    EXPECT_EQ(child.sizeDelta, Vector2{});
    EXPECT_EQ(child.anchoredPosition, Vector2{});
    EXPECT_NEAR(child.anchorMin.x, 0.5f, 1e-5);   // (400 + 100 - 100) / 800
    EXPECT_NEAR(child.anchorMax.y, 0.75f, 1e-5);  // (200 + 50 + 50) / 400
    // The panel stretches with the canvas now, and the child with the panel.
    UI::AnchorsToCorners({nullptr, &child});  // stops at the missing one: nothing changes
    EXPECT_NEAR(child.anchorMin.x, 0.5f, 1e-5);
}

TEST_F(QZUIWidgets, ScreenCoordinatesAndTheOutermostCanvas) {
    Screen::Set(1920, 1080);
    auto& element = *CreateUIObject("Box", canvas, {200, 100}).GetComponent<RectTransform>();
    // Anchors and pivot at the bottom left make the anchored position the distance from the
    // screen's corner, so 10 and 20 should come back unchanged.
    element.anchorMin = element.anchorMax = element.pivot = {0, 0};
    element.anchoredPosition = {10, 20};
    Rect r = UI::GetScreenCoordinates(element);
    EXPECT_NEAR(r.x, 10, 1e-3);
    EXPECT_NEAR(r.y, 20, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    auto& inner = CreateUIObject("Inner", element.sceneObject());
    inner.AddComponent<Canvas>();
    auto& leaf = CreateUIObject("Leaf", inner);
    // The walk up from the leaf passes the inner canvas and returns the outer one. Starting at the
    // outermost canvas itself gives null, so callers must expect that.
    EXPECT_EQ(UI::GetCanvasRectTransform(leaf.transform), canvas.GetComponent<RectTransform>());
    EXPECT_EQ(UI::GetCanvasRectTransform(canvas.transform), nullptr);
}

TEST_F(QZUIWidgets, GridCellsFillTheArea) {
    ScopedLogCapture log;
    auto& area = CreateUIObject("Area", canvas, {800, 400});
    auto& gridObject = CreateUIObject("Grid", area, {800, 400});
    auto& grid = gridObject.AddComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 2;
    // Counted as in the later step, seven cells and the grid's own rectangle make 8, and 8 over 2
    // rows is 4 in each row.
    for (int i = 0; i < 7; ++i) CreateUIObject("Cell", gridObject);
    auto& fit = area.AddComponent<QZUtils::GridFit>();
    fit.grid = grid;
    fit.rectTransform = *area.GetComponent<RectTransform>();
    h.Step();
    EXPECT_TRUE(log->Contains("row size: 4"));
    EXPECT_EQ(grid.cellSize, (Vector2{200, 200}));  // (800 / 4) by (400 / 2), made square
    // Cleared so that the count below covers the second step alone.
    log->Clear();
    h.Step();
    EXPECT_EQ(log->Count("row size"), 0);  // nothing changed: nothing recomputed

    // An inactive cell drops out of the count, leaving six. The 7 rectangles over 3 columns give
    // 2.33, rounded up to 3 rows.
    gridObject.transform.GetChild(6).sceneObject().SetActive(false);
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.spacing = {10, 10};
    h.Step();
    // Six cells and the grid's own rectangle make 7: three rows.
    EXPECT_NEAR(grid.cellSize.x, (800 - 10) / 3.0f, 1e-3);
    EXPECT_NEAR(grid.cellSize.y, (400 - 2 * 10) / 3.0f, 1e-3);

    grid.constraintCount = 0;
    // Switching off another cell gives the component a change to react to, so the kept size comes
    // from the zero count and not from an idle frame.
    gridObject.transform.GetChild(5).sceneObject().SetActive(false);
    Vector2 kept = grid.cellSize;
    h.Step();
    EXPECT_EQ(grid.cellSize, kept);  // no count: nothing to divide by
}

TEST_F(QZUIWidgets, LayoutElementsKeepTheSpriteShape) {
    auto sprite = std::make_shared<Sprite>();
    sprite->pixelWidth = 200;
    sprite->pixelHeight = 100;
    auto& wide = CreateUIObject("Wide", canvas, {400, 100});
    auto& image = wide.AddComponent<Image>();
    image.sprite = sprite;
    // matchWidth keeps its default here, so the width follows the height: 100 * 2 = 200, down from
    // 400. The second element turns it off, and its height follows the width: 100 / 2 = 50.
    auto& correction = wide.AddComponent<QZUtils::LayoutElementCorrection>();
    correction.image = image;
    h.Step();
    EXPECT_FLOAT_EQ(correction.aspectRatio, 2);
    EXPECT_NEAR(correction.preferredWidth, 200, 1e-3);
    EXPECT_NEAR(wide.GetComponent<RectTransform>()->LocalSize().x, 200, 1e-3);

    auto& tall = CreateUIObject("Tall", canvas, {100, 400});
    auto& tallImage = tall.AddComponent<Image>();
    tallImage.sprite = sprite;
    auto& byHeight = tall.AddComponent<QZUtils::LayoutElementCorrection>();
    byHeight.matchWidth = false;
    byHeight.image = tallImage;
    h.Step();
    EXPECT_NEAR(byHeight.preferredHeight, 50, 1e-3);
    EXPECT_NEAR(tall.GetComponent<RectTransform>()->LocalSize().y, 50, 1e-3);
}

TEST_F(QZUIWidgets, TheClockWigglesAsItRunsOut) {
    auto& clockObject = CreateUIObject("Clock", canvas);
    auto& image = clockObject.AddComponent<Image>();
    auto& animator = clockObject.AddComponent<Animator>();
    for (const char* state : {"New State", "Wiggle", "Wiggle2"}) animator.AddState(state);
    auto& clock = clockObject.AddComponent<QZUtils::ClockInvoker>();
    // Only the animator is handed over; the Image whose fill drives the clock is simply a
    // component of the same object.
    clock.Clock = animator;
    struct Case {
        float fill;
        const char* state;
    };
    // The values include the edges: 0.5 still gives "Wiggle", 0.25 already gives "Wiggle2", and an
    // empty clock returns to "New State". All cases run on one animator, so each starts in the
    // state the one before it left.
    for (auto c : {Case{0.3f, "Wiggle"}, Case{0.5f, "Wiggle"}, Case{0.1f, "Wiggle2"}, Case{0.25f, "Wiggle2"}, Case{0.8f, "New State"},
                   Case{0.0f, "New State"}}) {
        image.SetFillAmount(c.fill);
        h.Step();
        EXPECT_EQ(animator.CurrentState(), c.state) << c.fill;
    }
}

}  // namespace
