#pragma once
// Puts platform events in SDL's queue as a window system would, so tests can check how the
// platform turns them into game events without a real window or finger.
#include "engine/math.h"

enum class InjectedEvent {
    FocusLost,
    FocusGained,
    Minimised,
    Restored,
    Close,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseFromTouchDown,  // the copy of a finger SDL makes as a mouse press
    FingerDown,
    FingerMove,
    FingerUp,
    SecondFingerDown,
    BackKey,
};

// `at`: window pixels for the mouse, fractions of the window for fingers.
void InjectPlatformEvent(InjectedEvent event, Vector2 at = {});
