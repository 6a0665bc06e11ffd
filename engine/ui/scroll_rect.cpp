/*
 * Scrolls by moving the content's anchoredPosition and measuring the result in canvas units. The
 * touch-down hook stores the finger's point and the content's position, and each drag step starts
 * again from that pair, then passes through Normalized and SetNormalized to be held within the
 * ends. Axis 0 is x and axis 1 is y throughout.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/touch_dispatch.h"
#include "engine/ui/canvas.h"

namespace {
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Extent(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

float ScrollRect::Normalized(int axis) const {
    RectTransform* view = View();
    if (!content || !view) return 0;
    Rect c = content->CanvasRect(), v = view->CanvasRect();
    // With content 1000 wide in a view of 400, 600 is hidden; content starting 150 left of the
    // view gives 0.25. Content that fits has no range and answers 0.
    float hidden = Extent(c, axis) - Extent(v, axis);
    if (hidden <= 0) return 0;
    return (Min(v, axis) - Min(c, axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float n) {
    RectTransform* view = View();
    if (!content || !view) return;
    n = std::isnan(n) ? 0.0f : std::clamp(n, 0.0f, 1.0f);
    Rect c = content->CanvasRect(), v = view->CanvasRect();
    float hidden = Extent(c, axis) - Extent(v, axis);
    if (hidden <= 0) return;
    float wanted = Min(v, axis) - n * hidden;
    Vector2 scale = content->ParentScale();
    float s = axis == 0 ? scale.x : scale.y;
    if (std::abs(s) < 1e-6f) return;
    // The distance is in canvas units, but PlaceIn multiplies anchoredPosition by the parent's
    // scale, so it is divided out here. A scale near zero was turned away above.
    Along(content->anchoredPosition, axis) += (wanted - Min(c, axis)) / s;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::OnTouchDown() {
    // From where the finger went down, so a list taken over from a button still follows it.
    pressCanvasPoint = Canvas::ScreenToCanvas(TouchDispatcher::PressPoint());
    if (content) pressContentPosition = content->anchoredPosition;
}

void ScrollRect::OnTouchDrag() {
    if (!content) return;
    Vector2 delta = Canvas::ScreenToCanvas(Input::PointerPosition()) - pressCanvasPoint;
    Vector2 scale = content->ParentScale();
    for (int axis = 0; axis < 2; ++axis) {
        bool allowed = axis == 0 ? horizontal : vertical;
        float s = axis == 0 ? scale.x : scale.y;
        if (!allowed || std::abs(s) < 1e-6f) continue;
        Rect c = content->CanvasRect();
        RectTransform* view = View();
        if (!view || Extent(c, axis) <= Extent(view->CanvasRect(), axis)) continue;
        // Set from the press position rather than added to the last one, so clamped steps leave no
        // drift.
        Along(content->anchoredPosition, axis) = Along(pressContentPosition, axis) + Along(delta, axis) / s;
        // Clamped at both ends: pulling past an end leaves the list at that end.
        SetNormalized(axis, Normalized(axis));
    }
}
