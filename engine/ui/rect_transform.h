#pragma once
// An interface element's rectangle: anchors on the parent's rectangle, a pivot, a position of
// the pivot from the anchors and a size beyond the anchors (as the scene editor gives them).
// Rectangles are computed on demand, headless too, so tests can find and tap elements.
// Canvas units are reference pixels of the 1920 x 1080 canvas, y up, origin at its lower left.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

class Canvas;
class SceneObject;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle in canvas units, with the transforms' scales applied.
    Rect CanvasRect() const;
    // The rectangle on the screen in pixels; x, y is its top left corner.
    Rect ScreenRect() const;
    Vector2 ScreenCentre() const { return ScreenRect().Center(); }
    // Own size in the element's own units (no scale): the parent's size across the anchors plus sizeDelta.
    Vector2 LocalSize() const;
    // Product of the local scales from the canvas down to this element (own scale included).
    Vector2 CanvasScale() const;
    Vector2 ParentScale() const;
    // Sets sizeDelta so the element has this own size with its current anchors.
    void SetSize(Vector2 size);
    // Anchors at the parent's corners, no margins: the element fills its parent.
    void Stretch();
    // The canvas this element belongs to (nearest above or on it), or nullptr.
    Canvas* canvas() const;
    RectTransform* ParentRect() const;

    // One step of the computation, for walks that go down the tree once (drawing, hit tests):
    // the rectangle and accumulated scale from the parent's, running no layout group.
    struct Frame {
        Rect rect;      // canvas units
        Vector2 scale;  // accumulated local scale
    };
    Frame PlaceIn(const Frame& parent) const;
    static Frame CanvasFrame() { return {{0, 0, 1920, 1080}, {1, 1}}; }

    // The element's rectangle transform, added when missing.
    static RectTransform& Of(SceneObject& object);
};

// Creates an interface object under a parent: a rectangle of this size at this position from
// the parent's centre.
SceneObject& CreateUIObject(std::string name, SceneObject& parent, Vector2 size = {100, 100}, Vector2 anchoredPosition = {});
