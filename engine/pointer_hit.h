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

    // The providers in place, lowest priority first (equal priorities in registration order).
    static void Register(PointerHitProvider& provider);
    static void Unregister(PointerHitProvider& provider);
    static const std::vector<PointerHitProvider*>& All();
};
