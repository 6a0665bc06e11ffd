#pragma once
// A scrolling list: the content moves within the viewport when dragged, and never beyond its
// ends. The normalised position is 0 at the left / bottom end and 1 at the right / top end.
// A drag that starts on a button in the list scrolls it and cancels the button's tap.
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    // The visible window; the scroll rect's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return Normalized(0); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

    void OnTouchDown() override;
    void OnTouchDrag() override;

private:
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    RectTransform* View() const;
    Vector2 pressCanvasPoint;
    Vector2 pressContentPosition;
};
