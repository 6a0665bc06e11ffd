/*
 * Keeps one current value and mirrors it into the anchors of the fill and the handle. Touches
 * become a fraction of the sliding area, then a value, and end in Set, which limits it, stores it,
 * redraws and notifies in that order, so a listener already reads the new value.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"

float Slider::Low() const { return std::min(minValue, maxValue); }
float Slider::High() const { return std::max(minValue, maxValue); }

void Slider::Set(float v, bool notify) {
    // NaN fails comparisons, so clamp would let it through.
    if (std::isnan(v)) v = Low();
    v = std::clamp(v, Low(), High());
    if (wholeNumbers) v = std::round(v);
    if (v == current) {
        // The range or direction may have changed since the last call, so the visuals are
        // refreshed even for an equal value.
        UpdateVisuals();
        return;
    }
    current = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(current);
}

float Slider::normalizedValue() const {
    float span = High() - Low();
    return span <= 0 ? 0.0f : (current - Low()) / span;
}

void Slider::SetNormalizedValue(float n) {
    n = std::isnan(n) ? 0.0f : std::clamp(n, 0.0f, 1.0f);
    SetValue(Low() + (High() - Low()) * n);
}

void Slider::FollowPointer() {
    if (!interactable) return;
    // The handle slides within its parent's rectangle; without a handle, within the slider's.
    RectTransform* area = handleRect && handleRect->ParentRect() ? handleRect->ParentRect() : GetComponent<RectTransform>();
    if (!area) return;
    Rect r = area->CanvasRect();
    Vector2 p = Canvas::ScreenToCanvas(Input::PointerPosition());
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float extent = horizontal ? r.width : r.height;
    if (extent <= 0) return;
    float n = horizontal ? (p.x - r.x) / extent : (p.y - r.y) / extent;
    // The reversed directions count from the far edge: a pointer a quarter of the way from the
    // left gives 0.75. Fractions outside 0..1 are clamped by SetNormalizedValue.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        // Reversed at 0.3, the fill spans 0.7 to 1 and the handle sits at 0.7. Anchors on the
        // other axis stay as they are.
        setAxis(fill->anchorMin, reversed ? 1 - n : 0);
        setAxis(fill->anchorMax, reversed ? 1 : n);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1 - n : n;
        setAxis(handle->anchorMin, at);
        setAxis(handle->anchorMax, at);
    }
}
