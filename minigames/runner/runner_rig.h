#pragma once
// How the chase's two runners look while they run: their legs keep pace with the course, they
// stand still when it stops, and the robber hops over the gaps he runs across.
#include <cstdint>
#include <string>

#include "engine/component.h"

// On a runner's animator: sets its "Moving" bool while the course runs and plays its run cycle
// faster as the course speeds up.
class RunnerPace : public Component {
public:
    std::string runState;  // the looping run cycle
    void Update() override;
};

// On the object between the robber and his pose: a hop, while there is no ground ahead.
class CriminalHop : public Component {
public:
    uint32_t groundLayer = 0;
    float feet = 1.05f;  // from the object down to the soles
    float lookAhead = 0.9f;
    float hopSpeed = 7;
    float gravity = 24;
    void Update() override;

private:
    float height = 0, rise = 0;
};
