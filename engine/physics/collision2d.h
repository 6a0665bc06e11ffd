#pragma once
// What a collision handler receives. Pointers stay valid for the handler's call; destruction
// is deferred to the end of the frame, so the other object is never freed under a handler.
#include <vector>

#include "engine/math.h"

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // points from the other collider towards this one
    float separation = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // this object's collider in the pair
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;  // this collider's body, if any
    SceneObject* sceneObject = nullptr;     // the other collider's object
    std::vector<ContactPoint2D> contacts;   // empty on exit
    // The other body's velocity minus this one's; on enter, taken before the step resolved it.
    Vector2 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};
