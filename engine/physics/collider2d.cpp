/*
 * Turns collider settings into Box2D fixtures and removes them again when the collider is disabled
 * or destroyed. Build drops the old fixtures, chooses the body of the nearest Rigidbody2D or
 * creates a static one, takes the local pieces from the concrete collider and converts them to
 * that body's space. Geometry setters discard the cached pieces and rebuild, while trigger,
 * friction and bounciness are changed on the existing fixtures. Building and tearing down must
 * happen outside a physics step, and both return without touching anything during one.
 */
#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/assert.h"
#include "engine/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene_object.h"

namespace {
// Incremented before use, so the first collider gets id 1 and 0 is not given out until the counter
// wraps.
uint32_t lastId = 0;

// Positive angles turn counter-clockwise: (1, 0) by 90 degrees gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Shoelace sum, positive for counter-clockwise corners. The unit square from (0, 0) through (1, 0)
// adds up to 2 and returns 1; in the opposite order it returns -1.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vector2>& p) {
    float sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Nearly straight corners say nothing about the turning direction, so they are passed
        // over. The first real turn sets the sign that later ones must match, which lets either
        // winding through.
        if (std::abs(cross) < 1e-9f) continue;
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    // A point is outside only when it lies left of one side and right of another. Points on a side
    // count as inside, and the winding of the triangle does not matter.
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping: a simple polygon into triangles.
void Triangulate(std::vector<Vector2> poly, std::vector<Collider2D::Piece>& out) {
    // The corner test below takes a positive cross product as convex, which holds only for
    // counter-clockwise order.
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    int guard = static_cast<int>(poly.size() * poly.size()) + 8;
    // Each pass cuts off one corner or stops, so n corners give at most n - 2 triangles: an L
    // shape with 6 corners gives 4.
    while (poly.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < poly.size() && !clipped; ++i) {
            size_t ip = (i + poly.size() - 1) % poly.size(), in = (i + 1) % poly.size();
            Vector2 a = poly[ip], b = poly[i], c = poly[in];
            // The test also skips straight corners, whose triangle would have no area.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex corner
            bool empty = true;
            // An ear may be cut only if no other corner lies in it, or the triangle would cover
            // ground outside the polygon.
            for (size_t j = 0; j < poly.size() && empty; ++j)
                if (j != ip && j != i && j != in && InTriangle(poly[j], a, b, c)) empty = false;
            if (!empty) continue;
            out.push_back({Collider2D::Piece::Kind::Polygon, {a, b, c}, 0});
            // Removing the tip makes its two neighbours adjacent. Setting clipped ends the scan,
            // so the indices computed before the erase are not used again.
            poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;  // not a simple polygon: keep what was clipped
    }
    if (poly.size() == 3) out.push_back({Collider2D::Piece::Kind::Polygon, poly, 0});
}

// Adds a corner unless it welds to one already there; false when it would be one too many.
bool AddCorner(b2Vec2 (&corners)[b2_maxPolygonVertices], int& count, b2Vec2 p) {
    // b2PolygonShape::Set merges corners about this close, so dropping them here keeps the count
    // in line with what it will work with.
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i)
        if (b2DistanceSquared(p, corners[i]) <= weld * weld) return true;
    // Checked after the weld test, so a repeated corner is still accepted when the array is full.
    if (count == b2_maxPolygonVertices) return false;
    corners[count++] = p;
    return true;
}

// b2PolygonShape::Set asserts on outlines it cannot use; check first.
bool UsablePolygon(const b2Vec2* corners, int count) {
    if (count < 3) return false;
    float area = 0;
    // The cross products add up to twice the signed area; the absolute value below accepts either
    // winding. A 0.003 by 0.003 square has area 0.000009 and is refused.
    for (int i = 0; i < count; ++i) area += b2Cross(corners[i], corners[(i + 1) % count]);
    return std::abs(area) * 0.5f >= 1e-5f;
}
}  // namespace

// No fixtures are made here: Pieces is still pure virtual while the base is constructed, so
// building waits for OnEnable.
Collider2D::Collider2D(Vector2 offset, bool isTrigger, float friction, float bounciness)
    : localOffset(offset), trigger(isTrigger), frictionValue(friction), bouncinessValue(bounciness), colliderId(++lastId) {}

Collider2D::~Collider2D() {
    Teardown(false);
    if (auto* sys = PhysicsSystem::Active()) sys->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    // Set before Build, which otherwise drops the fixtures and makes no new ones.
    wanted = true;
    Build();
}

void Collider2D::OnDisable() {
    wanted = false;
    Teardown(true);
}

// All fixtures of a collider sit on one body, so the first can answer for the rest.
bool Collider2D::IsLive() const { return wanted && !fixtures.empty() && fixtures.front()->GetBody()->IsEnabled(); }

void Collider2D::Build() {
    auto* sys = PhysicsSystem::Active();
    const bool stepping = sys && sys->IsStepping();
    ENGINE_ASSERT(!stepping, "a collider cannot change during a physics step (Box2D aborts)");
    // Leaves the old fixtures in place if execution goes on past the assertion.
    if (stepping) return;
    // Must come before attached changes, because dropping fixtures updates the mass of the body
    // they were on.
    DropFixtures();
    Rigidbody2D* rb = GetComponentInParent<Rigidbody2D>();
    if (attached && attached != rb) std::erase(attached->colliders, this);
    attached = nullptr;
    if (!wanted || IsDestroyPending() || !sys) return;

    Transform& t = transform();
    Vector3 scale3 = t.LossyScale();
    // Remembered so that NeedsReshape can tell when the fixtures no longer fit the Transform.
    builtScale = {scale3.x, scale3.y};
    b2Body* target = nullptr;
    if (rb) {
        attached = rb;
        // A rebuild on the same body finds the collider already listed, so the check prevents a
        // second entry.
        if (std::find(rb->colliders.begin(), rb->colliders.end(), this) == rb->colliders.end()) rb->colliders.push_back(this);
        if (!rb->body) return;  // the body is switched off; it rebuilds us when it returns
        target = rb->body;
        if (&rb->sceneObject() == &sceneObject()) {
            builtRelPosition = {};
            builtRelRotation = 0;
        } else {
            Transform& bt = rb->transform();
            float br = bt.Rotation();
            // Turning the world offset back by the body's angle gives body coordinates. With the
            // body at (2, 0) turned 90 degrees and the collider at (2, 1), the offset (0, 1)
            // becomes (1, 0).
            builtRelPosition = Rotate(Vector2(t.Position()) - Vector2(bt.Position()), -br);
            builtRelRotation = t.Rotation() - br;
        }
    } else {
        b2BodyDef bd;
        Vector2 p = t.Position();
        float r = t.Rotation();
        // An unusable pose is replaced before it reaches Box2D, and badPose records that the body
        // does not stand where the Transform says.
        badPose = !PhysicsSystem::SanePose(p, r);
        if (badPose) {
            Log::Error("Collider2D: \"{}\" is at ({}, {}), rotation {}; its shape starts at the origin", sceneObject().name(), p.x, p.y, r);
            p = {};
            r = 0;
        }
        bd.type = b2_staticBody;
        bd.position = {p.x, p.y};
        bd.angle = r * kDegToRad;
        ownBody = sys->world().CreateBody(&bd);
        target = ownBody;
        // Holds the pose the body really got, which is the origin when the Transform's pose was
        // refused.
        syncedPosition = p;
        syncedRotation = r;
        builtRelPosition = {};
        builtRelRotation = 0;
    }
    // Comes before the shapes are checked, so a collider whose pieces all turn out unusable is
    // still registered.
    sys->AddCollider(*this);

    auto toBody = [&](Vector2 local) {
        // The order matters: scale, then rotate, then move. Local (1, 0) with scale (2, 1),
        // rotation 90 and position (3, 0) goes to (2, 0), then (0, 2), then (3, 2).
        Vector2 v = Rotate({local.x * builtScale.x, local.y * builtScale.y}, builtRelRotation) + builtRelPosition;
        return b2Vec2(v.x, v.y);
    };
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = frictionValue;
    fd.restitution = bouncinessValue;
    fd.isSensor = trigger;
    // Leads from a fixture back to its collider. It is a plain address, so the fixtures must be
    // gone before the collider is.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // The shape is kept until it changes, so an object switched on again in play allocates nothing.
    if (!shapeKnown) {
        // The cached pieces are in local units without scale, so a change of scale or relative
        // pose can reuse them.
        shape.clear();
        Pieces(shape);
        shapeKnown = true;
    }
    for (auto& piece : shape) {
        if (piece.kind == Piece::Kind::Circle) {
            // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2,
            // -3) gives 1.5.
            float r = piece.radius * std::max(std::abs(builtScale.x), std::abs(builtScale.y));
            // Written as negated comparisons so that a NaN radius is rejected too.
            if (!(r > 1e-4f) || !(r < 1e6f) || piece.points.empty()) continue;
            if (!PhysicsSystem::SaneVector({toBody(piece.points[0]).x, toBody(piece.points[0]).y})) continue;
            b2CircleShape circle;
            circle.m_p = toBody(piece.points[0]);
            circle.m_radius = r;
            // Box2D clones the shape in CreateFixture, so pointing at a local variable is enough
            // here and below.
            fd.shape = &circle;
            fixtures.push_back(target->CreateFixture(&fd));
        } else if (piece.kind == Piece::Kind::Edges) {
            // Comparing i + 1 avoids wrapping below zero on an empty chain. Three points give two
            // edges, one point gives none.
            for (size_t i = 0; i + 1 < piece.points.size(); ++i) {
                b2Vec2 a = toBody(piece.points[i]), b = toBody(piece.points[i + 1]);
                // Only the bad segment is left out; the rest of the chain is still built.
                if (!PhysicsSystem::SaneVector({a.x, a.y}) || !PhysicsSystem::SaneVector({b.x, b.y})) continue;
                if (b2Distance(a, b) <= b2_linearSlop) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(a, b);
                fd.shape = &edge;
                fixtures.push_back(target->CreateFixture(&fd));
            }
        } else {
            b2Vec2 corners[b2_maxPolygonVertices];
            int count = 0;
            bool sane = true, fits = true;
            for (auto& p : piece.points) {
                const b2Vec2 v = toBody(p);
                sane = sane && PhysicsSystem::SaneVector({v.x, v.y});
                // Once a corner does not fit, no more are added, and the whole piece is skipped
                // below rather than built with corners missing.
                fits = fits && AddCorner(corners, count, v);
            }
            if (!sane || !fits || !UsablePolygon(corners, count)) continue;
            b2PolygonShape poly;
            // Set works out the convex hull itself, so a mirroring scale that reverses the winding
            // still gives a valid polygon.
            poly.Set(corners, count);
            fd.shape = &poly;
            fixtures.push_back(target->CreateFixture(&fd));
        }
    }
    // Warns only when nothing could be built; a shape that lost some of its pieces stays quiet.
    if (fixtures.empty() && !shape.empty())
        Log::Warning("Collider2D: the shape on \"{}\" is too small or flat to use; it takes no part in physics", sceneObject().name());
    // CreateFixture recomputes the body's mass from density, so the rigidbody's own update has to
    // follow the last fixture.
    if (rb) rb->UpdateMass();
}

void Collider2D::DropFixtures() {
    auto* sys = PhysicsSystem::Active();
    // With no active system there is no world to return the handles to, so they are only
    // forgotten.
    if (!sys) {
        fixtures.clear();
        ownBody = nullptr;
        return;
    }
    if (ownBody) {
        sys->world().DestroyBody(ownBody);  // takes its fixtures along
        ownBody = nullptr;
        // Cleared at once, because the loop below would otherwise destroy fixtures that went with
        // the body.
        fixtures.clear();
    }
    bool had = !fixtures.empty();
    for (auto* f : fixtures) f->GetBody()->DestroyFixture(f);
    fixtures.clear();
    if (had && attached) attached->UpdateMass();
}

void Collider2D::Teardown(bool endContacts) {
    auto* sys = PhysicsSystem::Active();
    const bool stepping = sys && sys->IsStepping();
    ENGINE_ASSERT(!stepping, "a collider cannot change during a physics step (Box2D aborts)");
    if (stepping) return;
    DropFixtures();
    if (sys) sys->EndContactsOf(*this, endContacts);
    if (attached) std::erase(attached->colliders, this);
    // Cleared last, since DropFixtures and the line above still need the old body.
    attached = nullptr;
}

bool Collider2D::NeedsReshape() const {
    const Transform& t = transform();
    Vector3 s = t.LossyScale();
    // Small tolerances keep rounding in the Transform from forcing a rebuild.
    if (std::abs(s.x - builtScale.x) > 1e-6f || std::abs(s.y - builtScale.y) > 1e-6f) return true;
    // A static collider, or one on the body's own object, has no pose relative to a separate body,
    // so scale alone decides.
    if (!attached || &attached->sceneObject() == &sceneObject()) return false;
    const Transform& bt = attached->transform();
    float br = bt.Rotation();
    Vector2 rel = Rotate(Vector2(t.Position()) - Vector2(bt.Position()), -br);
    return std::abs(rel.x - builtRelPosition.x) > 1e-5f || std::abs(rel.y - builtRelPosition.y) > 1e-5f ||
           std::abs(t.Rotation() - br - builtRelRotation) > 1e-4f;
}

void Collider2D::Reshape() {
    // While disabled only the cache is dropped; the next OnEnable builds the new geometry.
    shapeKnown = false;
    if (wanted) Build();
}

void Collider2D::SetTrigger(bool on) {
    trigger = on;
    for (auto* f : fixtures) f->SetSensor(on);
}

void Collider2D::SetOffset(Vector2 offset) {
    // The offset is baked into the pieces, so they have to be made again.
    localOffset = offset;
    Reshape();
}

void Collider2D::SetFriction(float friction) {
    frictionValue = friction;
    // Box2D mixes friction when a contact is created, so contacts that already exist keep their
    // old value.
    for (auto* f : fixtures) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    bouncinessValue = bounciness;
    for (auto* f : fixtures) f->SetRestitution(bounciness);
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    if (!IsLive()) return false;
    // Edge shapes have no inside and never contain a point, so an edge collider gives false here.
    return std::any_of(fixtures.begin(), fixtures.end(), [&](b2Fixture* f) { return f->TestPoint({p.x, p.y}); });
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    auto* sys = PhysicsSystem::Active();
    return sys && sys->AreTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
    auto* sys = PhysicsSystem::Active();
    return sys && sys->IsTouchingLayers(*this, layerMask);
}

Rect Collider2D::bounds() const {
    if (!IsLive()) return {};
    b2AABB box;
    box.lowerBound = box.upperBound = {0, 0};
    bool first = true;
    for (auto* f : fixtures)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            // The first box replaces the zero start value; combining with it would stretch the
            // result to the world origin, turning a span of 5..6 into 0..6.
            if (first) box = a;
            else box.Combine(a);
            first = false;
        }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

// ---------------------------------------------------------------------------------------------
// Shapes

BoxCollider2D::BoxCollider2D(const Def& def) : Collider2D(def.offset, def.isTrigger, def.friction, def.bounciness), boxSize(def.size) {}

void BoxCollider2D::SetSize(Vector2 size) {
    boxSize = size;
    Reshape();
}

void BoxCollider2D::Pieces(std::vector<Piece>& out) const {
    // Half sizes around the offset: size (2, 1) at offset (0.5, 0) spans x from -0.5 to 1.5 and y
    // from -0.5 to 0.5.
    Vector2 h{boxSize.x * 0.5f, boxSize.y * 0.5f}, o = offset();
    out.push_back(
        {Piece::Kind::Polygon, {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}}, 0});
}

CircleCollider2D::CircleCollider2D(const Def& def)
    : Collider2D(def.offset, def.isTrigger, def.friction, def.bounciness), circleRadius(def.radius) {}

void CircleCollider2D::SetRadius(float radius) {
    circleRadius = radius;
    Reshape();
}

void CircleCollider2D::Pieces(std::vector<Piece>& out) const { out.push_back({Piece::Kind::Circle, {offset()}, circleRadius}); }

PolygonCollider2D::PolygonCollider2D(const Def& def)
    : Collider2D(def.offset, def.isTrigger, def.friction, def.bounciness), outline(def.points) {}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    outline = std::move(points);
    Reshape();
}

void PolygonCollider2D::Pieces(std::vector<Piece>& out) const {
    if (outline.size() < 3) {
        out.push_back({Piece::Kind::Polygon, outline, 0});  // reported as unusable
        return;
    }
    std::vector<Vector2> pts;
    for (auto p : outline) pts.push_back(p + offset());
    // A convex outline within Box2D's corner limit stays one fixture; one with more corners is
    // split even when convex.
    if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts)) out.push_back({Piece::Kind::Polygon, pts, 0});
    else Triangulate(pts, out);
}

EdgeCollider2D::EdgeCollider2D(const Def& def) : Collider2D(def.offset, def.isTrigger, def.friction, def.bounciness), chain(def.points) {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    chain = std::move(points);
    Reshape();
}

void EdgeCollider2D::Pieces(std::vector<Piece>& out) const {
    std::vector<Vector2> pts;
    for (auto p : chain) pts.push_back(p + offset());
    // A chain with fewer than two points still yields a piece, so Build finds no edge in it and
    // logs the warning.
    out.push_back({Piece::Kind::Edges, pts, 0});
}
