/*
 * Keeps a button's press state, click and tint in step with the touch hooks. Down starts a press,
 * exit and enter follow the finger, and up decides whether to click; each finishes in ApplyTint,
 * which chooses one colour from the flags.
 */
#include "engine/ui/button.h"

#include "engine/scene_object.h"
#include "engine/touch_dispatch.h"

void Button::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    pressed = over = false;
    ApplyTint();
}

void Button::Click() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::CancelPress() {
    pressed = false;
    ApplyTint();
}

void Button::OnTouchDown() {
    pressed = interactable;
    // The dispatcher sends down before enter, so over is set here too for the pressed tint.
    over = true;
    ApplyTint();
}

void Button::OnTouchEnter() {
    over = true;
    ApplyTint();
}
// The press survives leaving, so sliding off and back before release still clicks.
void Button::OnTouchExit() {
    over = false;
    ApplyTint();
}

void Button::OnTouchUp() {
    // Copied and cleared first, so onClick handlers already see IsPressed() as false.
    bool wasPressed = pressed;
    pressed = false;
    ApplyTint();
    if (wasPressed && interactable && !TouchDispatcher::PressCancelled() && TouchDispatcher::PointerOver() == &sceneObject())
        onClick.Invoke();
}

void Button::ApplyTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!interactable) g->tint = colors.disabledColor;
    else if (pressed && over) g->tint = colors.pressedColor;
    else g->tint = colors.normalColor;
}
