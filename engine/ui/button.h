#pragma once
// A tappable element: a click fires when a press that began on the button is released over it.
// A hidden button (inactive object) is never hit; a non-interactable one is hit, so it still
// hides the world below it, but ignores the tap and shows its disabled tint.
#include "engine/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component {
public:
    bool interactable = true;
    UIEvent<> onClick;
    // The graphic tinted for the pressed and disabled looks; the object's own graphic when unset.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsPressed() const { return pressed; }
    // What a tap would do, for code that forwards a touch to the button: clicks when interactable.
    void Click();
    // Forgets the press under way, so lifting the finger does not click: for a control that
    // acts the moment it is touched.
    void CancelPress();

    void Start() override;
    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;
    void OnTouchDown() override;
    void OnTouchUp() override;
    void OnTouchExit() override;
    void OnTouchEnter() override;

private:
    void ApplyTint();
    bool pressed = false;
    bool over = false;
};
