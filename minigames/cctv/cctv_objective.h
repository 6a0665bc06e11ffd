#pragma once
// Added to the character to find: pulses, and when the child taps it, stops the clock, plays the
// found sound and completes the level after the pulse.
#include "engine/component.h"

class CCTV_Objective : public Component {
public:
    void Start() override;
    void OnTouchDown() override;

private:
    Routine FoundObjective();
    bool found = false;
};
