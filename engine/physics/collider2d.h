#pragma once
// 2D colliders: touch areas, contact shapes and query targets. A collider attaches to the
// nearest Rigidbody2D on its object or an ancestor; without one it is static, on a body of its
// own. Sizes are in the object's local units: the Transform's scale applies.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;
class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return trigger; }
    void SetTrigger(bool on);
    Vector2 offset() const { return localOffset; }
    void SetOffset(Vector2 offset);
    float friction() const { return frictionValue; }
    float bounciness() const { return bouncinessValue; }
    void SetFriction(float friction);
    void SetBounciness(float bounciness);

    // The body it is attached to; nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const { return attached; }
    // Takes part in contacts and queries now (enabled, active, its shape valid, its body simulated).
    bool IsLive() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Touching as of the last physics step (or since, when a contact ended early).
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask) const;
    // The world bounding box of the shape; empty when not live.
    Rect bounds() const;
    // Creation number; later colliders have higher ids.
    uint32_t id() const { return colliderId; }

    void OnEnable() override;
    void OnDisable() override;

    // A convex piece, a circle or an edge chain in the object's local space (offset included).
    struct Piece {
        enum class Kind { Polygon, Circle, Edges } kind = Kind::Polygon;
        std::vector<Vector2> points;  // polygon corners or edge chain; circle centre in points[0]
        float radius = 0;
    };

protected:
    Collider2D(Vector2 offset, bool isTrigger, float friction, float bounciness);
    virtual void Pieces(std::vector<Piece>& out) const = 0;
    // Geometry changed: rebuild the shape now so queries see it at once.
    void Reshape();

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;
    void Build();
    void Teardown(bool endContacts);
    void DropFixtures();
    bool NeedsReshape() const;

    Vector2 localOffset;
    bool trigger = false;
    float frictionValue = 0.4f;
    float bouncinessValue = 0;
    uint32_t colliderId = 0;
    bool wanted = false;  // between OnEnable and OnDisable
    Rigidbody2D* attached = nullptr;
    b2Body* ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures;
    std::vector<Piece> shape;  // Pieces(), until Reshape()
    bool shapeKnown = false;
    // The geometry the fixtures were made for: pose relative to the body and lossy scale.
    Vector2 builtRelPosition, builtScale;
    float builtRelRotation = 0;
    Vector2 syncedPosition;
    float syncedRotation = 0;
    bool badPose = false;
};

class BoxCollider2D : public Collider2D {
public:
    struct Def {
        Vector2 size{1, 1};
        Vector2 offset{};
        bool isTrigger = false;
        float friction = 0.4f;
        float bounciness = 0;
    };
    BoxCollider2D() : BoxCollider2D(Def{}) {}
    explicit BoxCollider2D(const Def& def);
    Vector2 size() const { return boxSize; }
    void SetSize(Vector2 size);

protected:
    void Pieces(std::vector<Piece>& out) const override;

private:
    Vector2 boxSize;
};

class CircleCollider2D : public Collider2D {
public:
    struct Def {
        float radius = 0.5f;
        Vector2 offset{};
        bool isTrigger = false;
        float friction = 0.4f;
        float bounciness = 0;
    };
    CircleCollider2D() : CircleCollider2D(Def{}) {}
    explicit CircleCollider2D(const Def& def);
    float radius() const { return circleRadius; }
    void SetRadius(float radius);

protected:
    void Pieces(std::vector<Piece>& out) const override;

private:
    float circleRadius;
};

// Any simple polygon: a concave or many-cornered outline is split into triangles.
class PolygonCollider2D : public Collider2D {
public:
    struct Def {
        std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        Vector2 offset{};
        bool isTrigger = false;
        float friction = 0.4f;
        float bounciness = 0;
    };
    PolygonCollider2D() : PolygonCollider2D(Def{}) {}
    explicit PolygonCollider2D(const Def& def);
    const std::vector<Vector2>& points() const { return outline; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void Pieces(std::vector<Piece>& out) const override;

private:
    std::vector<Vector2> outline;
};

// An open chain of two-sided segments (ground lines, walls); it has no inside.
class EdgeCollider2D : public Collider2D {
public:
    struct Def {
        std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
        Vector2 offset{};
        bool isTrigger = false;
        float friction = 0.4f;
        float bounciness = 0;
    };
    EdgeCollider2D() : EdgeCollider2D(Def{}) {}
    explicit EdgeCollider2D(const Def& def);
    const std::vector<Vector2>& points() const { return chain; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void Pieces(std::vector<Piece>& out) const override;

private:
    std::vector<Vector2> chain;
};
