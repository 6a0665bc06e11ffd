#pragma once
// A screen-space interface drawn over the world. Every canvas has a 1920 x 1080 reference
// resolution scaled to fit the 16:9 viewport of Camera::Viewport() (bars where the window's
// shape differs). Canvases draw by sortingOrder (lowest first, ties in scene order), and the
// elements inside one by the scene tree (parents before children, siblings in order).
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class Graphic;

// One graphic to draw (or hit-test), with its rectangle worked out in a single walk down the tree.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect;       // pixels, x, y the top left corner
    bool clipped = false;  // a RectMask2D above limits it to clip
    Rect clip;
    Vector2 scale{1, 1};  // the local scales from the canvas down, which text sizes follow
};

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    int sortingOrder = 0;

    void OnCreate() override;

    // Screen pixels per canvas unit.
    static float ScaleFactor();
    // Canvas units (y up, origin lower left) to screen pixels (y down, origin top left) and back.
    static Vector2 CanvasToScreen(Vector2 canvasPoint);
    static Vector2 ScreenToCanvas(Vector2 screenPoint);
    // A canvas rectangle as a screen rectangle whose x, y is the top left corner.
    static Rect CanvasToScreenRect(Rect canvasRect);

    // Active, enabled canvases in draw order.
    static std::vector<Canvas*> AllSorted();
    // This canvas's active, enabled graphics in draw order (nested canvases draw on their own),
    // laying out layout groups once on the way: what the renderer draws each frame.
    std::vector<UIDrawItem> DrawList() const;
    // The same into the caller's list (cleared first), whose room is kept from frame to frame.
    static void AllSorted(std::vector<Canvas*>& out);
    void DrawList(std::vector<UIDrawItem>& out) const;
    std::vector<Graphic*> GraphicsInDrawOrder() const;
};
