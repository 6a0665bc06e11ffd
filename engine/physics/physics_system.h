#pragma once
// The physics engine piece: owns the Box2D world, keeps bodies and Transforms in step, and
// delivers contacts after each step (never inside it, where Box2D forbids changing bodies).
//
// A pair of colliders can touch when they sit on different bodies and
//   - one of the bodies is dynamic, or
//   - one is a kinematic Rigidbody2D and either collider is a trigger (or that body uses full
//     kinematic contacts).
// So two colliders without bodies never touch: a touch area needs a body to feel contacts.
//
// Delivery after each step, to every component of the collider's object (and of its body's
// object when that differs), disabled components included, inactive or dying objects skipped:
// first the exits, then the enters, then a stay for every pair still touching that did not just
// begin. Within each group pairs come in order of their colliders' creation. Disabling a collider
// or its body, or deactivating its object, ends its contacts at once with exits delivered there
// and then. A contact that begins and ends inside one step gets its enter and then its exit,
// after the stays. A handler may destroy, disable, move or create objects: each later delivery
// checks that both sides are still there.
//
// World touch areas (HitProvider, priority 100): of the live colliders under the point on
// active objects, triggers included and the "Ignore Raycast" layer left out, the one whose
// object has the lowest world z (nearest the camera) wins; at equal z the newest collider.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine_system.h"
#include "engine/math.h"
#include "engine/pointer_hit.h"

class b2World;
class b2Fixture;
class b2Body;
class Collider2D;
class Rigidbody2D;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The system in place, or nullptr (colliders made without one stay inert).
    static PhysicsSystem* Active();

    void FixedStep() override;
    // One step of dt seconds with contact delivery; FixedStep runs it with Time::fixedDeltaTime.
    void Step(float dt);
    void SyncTransforms();
    bool IsStepping() const;

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);

    // World touch areas for the touch dispatcher (registered with PointerHitProvider).
    PointerHitProvider& HitProvider();

    b2World& world() { return *b2world; }
    bool AreTouching(const Collider2D& a, const Collider2D& b) const;
    bool IsTouchingLayers(const Collider2D& c, uint32_t layerMask) const;
    static Collider2D* ColliderOf(const b2Fixture* fixture);
    // Whether the pair could touch at all by the rule above (bodies and triggers).
    static bool CanTouch(const Collider2D& a, const Collider2D& b);
    // Box2D asserts on poses it cannot bound (NaN, infinities, far out); such a pose is refused.
    static bool SanePose(Vector2 position, float degrees);
    static bool SaneVector(Vector2 v);

    // Bookkeeping used by the components.
    uint32_t NextColliderId() { return ++lastColliderId; }
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddBody(Rigidbody2D& b);
    void RemoveBody(Rigidbody2D& b);
    // Ends every contact of the collider; exits go out now unless `deliver` is false.
    void EndContactsOf(Collider2D& c, bool deliver);

    // Internal: a touching pair, and a contact Box2D began during the running step.
    struct Pair;
    struct Begun;

private:
    class Listener;
    class WorldHitProvider;
    void PushTransforms(float dt);
    void PullTransforms();
    void CollectTouching(std::vector<Pair>& out);
    void AddKinematicPairs(std::vector<Pair>& out);
    void KeepUnbrokenPairs(std::vector<Pair>& current);
    void Deliver(std::vector<Pair>& current);
    void DeliverOne(const Pair& p, int event, Collider2D& self, Collider2D& other) const;
    struct Delivery;

    std::unique_ptr<b2World> b2world;
    std::unique_ptr<Listener> listener;
    std::unique_ptr<WorldHitProvider> hitProvider;
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Pair> touching;  // sorted by key
    std::vector<Begun> begun;    // contacts that began during the running step
    // The fixtures near a kinematic body, kept between steps so a step allocates nothing.
    std::vector<b2Fixture*> nearKinematic;
    // The step's lists and the handlers' collision records, kept the same way (a step's
    // delivery never runs inside another's; a handler may end contacts, which delivers nested).
    std::vector<Pair> currentPairs;
    std::unique_ptr<Delivery> delivery;
    bool delivering = false;
    uint32_t lastColliderId = 0;
    float lastDt = 0.02f;
};
