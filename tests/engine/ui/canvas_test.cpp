/*
 * Checks where canvas elements land, in canvas units and in screen pixels, and which element a
 * touch at a given point finds. Canvas space is 1920 x 1080 with y growing upwards, while screen
 * rectangles have y growing downwards, so an expected value depends on which of the two a call
 * answers in. Each test builds a small tree under a Harness and reads rectangles, order or hits
 * back without stepping a frame, so layout changes have to show at once.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/screen.h"
#include "engine/touch_dispatch.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {
// Holds a screen size for one scope. The destructor puts back a fixed 1920 x 1080, not the size it
// found, so the next case or test starts from the reference size.
struct ScreenSize {
    ScreenSize(int w, int h) { Screen::Set(w, h); }
    ~ScreenSize() { Screen::Set(1920, 1080); }
};

void ExpectRect(Rect r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 1e-3) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3) << what;
}
}  // namespace

TEST(Canvas, ReferenceResolutionFitsTheViewport) {
    // A 200 x 100 element in the top right corner of the canvas, 20 units in from both edges.
    struct Case {
        int w, h;
        Rect element;
    };
    // The scale is the smaller of w / 1920 and h / 1080. On the square screen that is 0.5625, so
    // the canvas is 607.5 high with bars of 236.25, and the element's top lies at 236.25 + 11.25 =
    // 247.5.
    for (auto c : {Case{1920, 1080, {1700, 20, 200, 100}},
                   Case{1280, 720, {1280 - 20 * 2.0f / 3 - 200 * 2.0f / 3, 20 * 2.0f / 3, 200 * 2.0f / 3, 100 * 2.0f / 3}},
                   // 21:9: bars of 320 pixels left and right, the canvas at full height.
                   Case{2560, 1080, {320 + 1700, 20, 200, 100}},
                   // Square: bars above and below, the canvas at full width.
                   Case{1080, 1080, {1080 - 20 * 0.5625f - 200 * 0.5625f, (1080 - 607.5f) / 2 + 20 * 0.5625f, 112.5f, 56.25f}}}) {
        // Declared before the Harness, so the Harness is built at this size and is gone before the
        // size is reset.
        ScreenSize size(c.w, c.h);
        Harness h;
        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& rt = *CreateUIObject("Corner", canvas, {200, 100}, {-20, -20}).GetComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
        ExpectRect(rt.ScreenRect(), c.element, "corner element");
        auto& bg = *CreateUIObject("Background", canvas).GetComponent<RectTransform>();
        bg.Stretch();
        // A stretched element fills the viewport, not the screen: at 2560 x 1080 it leaves out the
        // side bars.
        ExpectRect(bg.ScreenRect(), Camera::Viewport(), "stretched element");
        Vector2 mid = Canvas::CanvasToScreen({960, 540});
        EXPECT_NEAR(mid.x, c.w / 2.0f, 1e-3);
        EXPECT_NEAR(mid.y, c.h / 2.0f, 1e-3);
        // In canvas units the centre is the same for every screen: 1920 - 20 - 100 = 1800 and 1080
        // - 20 - 50 = 1010.
        Vector2 back = Canvas::ScreenToCanvas(rt.ScreenCentre());
        EXPECT_NEAR(back.x, 1800, 1e-2);
        EXPECT_NEAR(back.y, 1010, 1e-2);
    }
}

TEST(Canvas, AnchorsPivotSizeAndScaleNest) {
    Harness h;
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // A panel stretched over the left half with a 10 unit margin, holding a child at its
    // bottom centre, lifted 30 units.
    auto& panel = CreateUIObject("Panel", canvas);
    auto& p = *panel.GetComponent<RectTransform>();
    p.anchorMin = {0, 0};
    p.anchorMax = {0.5f, 1};
    p.sizeDelta = {-20, -20};
    // The anchors span 960 x 1080 and sizeDelta adds to that span, so -20 leaves 940 x 1060,
    // centred with 10 units on each side.
    EXPECT_EQ(p.CanvasRect(), (Rect{10, 10, 940, 1060}));
    auto& child = *CreateUIObject("Child", panel, {100, 50}, {0, 30}).GetComponent<RectTransform>();
    child.anchorMin = child.anchorMax = {0.5f, 0};
    child.pivot = {0.5f, 0};
    // The panel's bottom centre is (480, 10); lifted 30 and centred on its pivot, the child starts
    // at (480 - 50, 40).
    EXPECT_EQ(child.CanvasRect(), (Rect{430, 40, 100, 50}));
    // Scaling the panel about its pivot (the centre) halves it and its child.
    panel.transform.localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(p.CanvasRect(), (Rect{245, 275, 470, 530}));
    // The child's 30 unit lift is halved too: 275 + 15 = 290. LocalSize below leaves scale out.
    EXPECT_EQ(child.CanvasRect(), (Rect{455, 290, 50, 25}));
    EXPECT_EQ(child.LocalSize(), (Vector2{100, 50}));
}

TEST(Canvas, DrawOrderAndTopmostHit) {
    Harness h;
    auto make = [](const char* name, int order) -> SceneObject& {
        auto& c = SceneObject::Create(name);
        c.AddComponent<Canvas>().sortingOrder = order;
        return c;
    };
    auto& popups = make("Popups", 5);
    auto& hud = make("Hud", 0);
    auto& back = CreateUIObject("Back", hud, {400, 400});
    back.AddComponent<Image>();
    auto& front = CreateUIObject("Front", hud, {200, 200});
    front.AddComponent<Image>();
    auto& inner = CreateUIObject("Inner", back, {100, 100});
    inner.AddComponent<Image>();
    auto canvases = Canvas::AllSorted();
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(&canvases[0]->sceneObject(), &hud);
    EXPECT_EQ(&canvases[1]->sceneObject(), &popups);
    std::vector<std::string> order;
    for (auto* g : hud.GetComponent<Canvas>()->GraphicsInDrawOrder()) order.push_back(g->name());
    // Depth first, a parent before its children, so Inner is drawn over Back but under Back's
    // later sibling.
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Inner", "Front"}));

    Vector2 centre = Canvas::CanvasToScreen({960, 540});
    EXPECT_EQ(TouchDispatcher::HitAt(centre), &front);  // the last sibling is on top
    front.transform.SetAsFirstSibling();
    EXPECT_EQ(TouchDispatcher::HitAt(centre), &inner);
    auto& cover = CreateUIObject("Cover", popups, {50, 50});
    cover.AddComponent<Image>();
    EXPECT_EQ(TouchDispatcher::HitAt(centre), &cover);  // a higher canvas is above
    popups.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(TouchDispatcher::HitAt(centre), &inner);
}

TEST(Canvas, MaskedChildrenAreNotHitOutsideTheMask) {
    Harness h;
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& view = CreateUIObject("Viewport", canvas, {200, 200});
    view.AddComponent<RectMask2D>();
    auto& row = CreateUIObject("Row", view, {200, 100}, {0, 120});  // mostly above the viewport (610..710 against 440..640)
    row.AddComponent<Image>();
    EXPECT_EQ(TouchDispatcher::HitAt(Canvas::CanvasToScreen({960, 690})), nullptr);
    EXPECT_EQ(TouchDispatcher::HitAt(Canvas::CanvasToScreen({960, 630})), &row);
    Rect clip;
    ASSERT_TRUE(row.GetComponent<Image>()->ClipRect(clip));
    // The clip is the mask's whole rectangle, not its overlap with the row.
    EXPECT_EQ(clip, view.GetComponent<RectTransform>()->ScreenRect());
}
