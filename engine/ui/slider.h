#pragma once
// A value between minValue and maxValue set by dragging along the element. The fill rectangle
// and the handle follow the value.
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

class Slider : public Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return current; }
    // Kept within the range (rounded for whole numbers); listeners hear a change only.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Start() override { UpdateVisuals(); }
    void OnTouchDown() override { FollowPointer(); }
    void OnTouchDrag() override { FollowPointer(); }

private:
    void Set(float v, bool notify);
    void FollowPointer();
    void UpdateVisuals();
    float Low() const;
    float High() const;
    float current = 0;
};
