#pragma once
// Everything that scrolls past the officer (platforms, obstacles, stars) carries a mover: it
// slides along its direction at the level's speed and hides itself once it is far enough off
// the left of the screen, which hands it back to the pool that owns it.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

class MovingPlatform : public Component {
public:
    Vector3 Direction{-1, 0, 0};
    float xKillPosition = -50;
    Vector3 _movement;  // the last frame's displacement

    void Update() override;
    // One frame's movement; a spawner calls it on what it has just placed.
    virtual void Move();

private:
    int64_t movedOnFrame = -1;
};
