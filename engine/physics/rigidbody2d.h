#pragma once
// A 2D physics body. Colliders on its object and on descendants without a body of their own
// attach to it. The body follows the Transform when game code moves the object (a teleport
// before the next step) and, unless static, writes its position and rotation back after each step.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class Collider2D;
class PhysicsSystem;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    struct Def {
        BodyType type = BodyType::Dynamic;
        float gravityScale = 1;
        float mass = 1;  // whatever the collider sizes, also with none live
        float linearDrag = 0;
        float angularDrag = 0.05f;
        bool freezePositionX = false;
        bool freezePositionY = false;
        bool freezeRotation = false;
        bool simulated = true;
        // Continuous collision against other moving bodies (fast small objects).
        bool continuous = false;
        // A kinematic body also reports collisions with static and kinematic colliders.
        bool useFullKinematicContacts = false;
    };

    Rigidbody2D() : Rigidbody2D(Def{}) {}
    explicit Rigidbody2D(const Def& def) : def(def) {}
    ~Rigidbody2D() override;

    BodyType bodyType() const { return def.type; }
    void SetBodyType(BodyType type);
    bool isKinematic() const { return def.type == BodyType::Kinematic; }

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return def.gravityScale; }
    void SetGravityScale(float scale);
    float mass() const { return def.mass; }
    void SetMass(float mass);
    void SetDrag(float linear, float angular);

    bool freezePositionX() const { return def.freezePositionX; }
    bool freezePositionY() const { return def.freezePositionY; }
    bool freezeRotation() const { return def.freezeRotation; }
    void SetConstraints(bool freezeX, bool freezeY, bool freezeRot);
    void SetFreezeRotation(bool on) { SetConstraints(def.freezePositionX, def.freezePositionY, on); }

    // An unsimulated body takes part in nothing: no contacts, no queries.
    bool simulated() const { return def.simulated; }
    void SetSimulated(bool on);
    bool useFullKinematicContacts() const { return def.useFullKinematicContacts; }

    // Kinematic movement over the next step, so dynamic bodies in the way are pushed properly.
    void MovePosition(Vector2 worldPosition);
    void MoveRotation(float worldDegrees);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // The body's pose in the physics world (the Transform's, once a step or sync has run).
    Vector2 position() const;
    float rotation() const;
    const std::vector<Collider2D*>& attachedColliders() const { return colliders; }
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;
    void CreateBody();
    void DestroyBody();
    void ApplyDef();
    void UpdateMass();
    void RebuildColliders();
    bool Live() const;

    Def def;
    b2Body* body = nullptr;
    std::vector<Collider2D*> colliders;
    // The pose last exchanged with the Transform, to see when game code moved the object.
    Vector2 syncedPosition;
    float syncedRotation = 0;
    Vector2 frozenPosition;
    bool hasMove = false, hasMoveRotation = false;
    bool badPose = false;
    Vector2 pendingVelocity;  // set before the body exists
    Vector2 velocityBeforeMove;
    Vector2 moveTarget;
    float moveRotationTarget = 0;
};
