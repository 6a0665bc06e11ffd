#pragma once
// A world piece the finger picks up, moves and drops (a hidden item, a jigsaw piece, a car, a
// sponge). Pressed on its touch area (a 2D collider on the object) through the touch dispatch, it
// follows the finger at the offset it was grabbed by, so it never jumps under the finger. On
// release it lands on the nearest target that takes it: one whose collider holds the piece's
// centre, or whose centre lies within `dropRadius`, so a near miss still counts. It then slides
// onto the target (or stays where it was let go), or slides back to where it was picked up.
// It ignores the finger while the progress says the player has no control.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Draggable : public Component {
public:
    std::vector<Ref<SceneObject>> targets;
    float dropRadius = 1.0f;   // world units from a target's centre that still land on it
    bool snapToTarget = true;  // slide onto the target's centre; false stays where let go
    bool returnOnMiss = true;  // slide back after a miss; false stays where let go
    float slideSeconds = 0.2f;
    // Whether this target takes the piece (every target does when unset).
    std::function<bool(SceneObject& target)> accepts;
    std::function<void()> onPickUp;
    // Let go over a target that takes it (called at once; the slide onto it follows).
    std::function<void(SceneObject& target)> onDrop;
    // Let go over no target (called at once; the slide back follows).
    std::function<void()> onMiss;

    bool IsDragging() const { return dragging; }
    bool IsSliding() const { return sliding; }
    // Where the last pick-up began: where a miss slides back to.
    Vector3 HomePosition() const { return home; }
    // The target it would land on with its centre here, or nullptr.
    SceneObject* TargetAt(Vector2 centre) const;

    void OnTouchDown() override;
    void OnTouchDrag() override;
    void OnTouchUp() override;
    void Update() override;

private:
    void SlideTo(Vector3 to);
    bool dragging = false, sliding = false;
    Vector3 home, grabOffset, slideFrom, slideTo;
    float slideElapsed = 0;
};
