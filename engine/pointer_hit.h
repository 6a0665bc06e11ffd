#pragma once
// What the touch dispatcher asks to find the object under the pointer. The interface answers
// first (topmost element first), then the world's touch areas (2D colliders).
#include <vector>

#include "engine/math.h"

class SceneObject;

class PointerHitProvider {
public:
    virtual ~PointerHitProvider() = default;
    // Lower runs first: the interface is 0, the world is 100.
    virtual int HitPriority() const = 0;
    // The object hit at this screen point (pixels, top left origin), or nullptr.
    virtual SceneObject* HitTest(Vector2 screenPoint) = 0;
    // The screen point at the centre of this object's touch area, when this provider knows it
    // (automation taps objects by name through this).
    virtual bool CentreOf(const SceneObject& /*object*/, Vector2& /*screenPoint*/) { return false; }

    // Providers in the order they are asked (by priority, then registration).
    static void Register(PointerHitProvider* provider);
    static void Unregister(PointerHitProvider* provider);
    static const std::vector<PointerHitProvider*>& All();
};
