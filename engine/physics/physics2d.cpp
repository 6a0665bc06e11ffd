/*
 * Answers ray, point and circle queries against the active physics system. The public calls hand
 * over to file-local helpers, which clear the output list, check the numbers, ask Ready for a
 * system, collect candidate fixtures from Box2D and pass them through a Filter. Results are per
 * collider although Box2D reports fixtures, so the helpers also remove repeats and put the answers
 * in a fixed order. The working lists are static and shared between calls, so a reference to one
 * holds only until the next query of its kind. Without an active system, or while it is stepping,
 * a query comes back empty.
 */
#include "engine/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene_object.h"

namespace {
struct Filter {
    uint32_t mask;
    bool hitTriggers;
    // Maps a fixture to its collider, or null if the query should pass it by. The layer range is
    // tested before the shift because shifting a 32-bit value by a negative amount or by 32 and
    // more is undefined. With the default mask ~(1 << 2), layer 2 gives bit 0 and is refused,
    // while layer 3 gives 1 and passes.
    Collider2D* Accept(const b2Fixture* f) const {
        Collider2D* c = PhysicsSystem::ColliderOf(f);
        if (!c || !c->IsLive()) return nullptr;
        if (f->IsSensor() && !hitTriggers) return nullptr;
        int layer = c->sceneObject().layer();
        if (layer < 0 || layer > 31 || !(mask >> layer & 1u)) return nullptr;
        return c;
    }
};

// UseGlobal is resolved here, once per query, so a change to queriesHitTriggers counts from the
// next query on.
Filter MakeFilter(uint32_t mask, QueryTriggers triggers) {
    bool hit = triggers == QueryTriggers::UseGlobal ? Physics2D::queriesHitTriggers : triggers == QueryTriggers::Hit;
    return {mask, hit};
}

// Gives the system to query, or null when there is none or it is in the middle of a step. Callers
// treat null as no result. The optional sync comes last, so the query that follows already sees
// the moved Transforms.
PhysicsSystem* Ready() {
    auto* sys = PhysicsSystem::Active();
    if (!sys || sys->IsStepping()) return nullptr;
    if (Physics2D::autoSyncTransforms) sys->SyncTransforms();
    return sys;
}

// Queries run on the main thread and never inside one another (Box2D calls back into no query),
// so each kind keeps one buffer whose room stays from call to call: a steady frame's queries
// allocate nothing.
struct Collect : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        // A chain shape has one broad-phase entry per edge, so the same fixture can arrive several
        // times. Returning true keeps the query going.
        found.push_back(f);
        return true;
    }
};

// Finds candidates by bounding box only; the callers still have to test the real shape. The
// returned object is static and is overwritten by the next call.
Collect& AabbQuery(PhysicsSystem& sys, const b2AABB& box) {
    static Collect q;
    q.found.clear();
    sys.world().QueryAABB(&q, box);
    return q;
}

// Sorting by id brings repeats of one collider side by side, which std::unique needs to drop them.
// Callers rely on the order: front is the oldest, back the newest.
void ByCreation(std::vector<Collider2D*>& out) {
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Every accepted collider containing the point, oldest first, into `out` (cleared first).
void Containing(PhysicsSystem& sys, Vector2 point, const Filter& filter, std::vector<Collider2D*>& out) {
    out.clear();
    b2AABB box;
    // A tiny margin gives the box some area around the point. It only widens the candidate list,
    // as TestPoint decides with the exact point; edge and chain shapes have no inside, so they
    // never contain it.
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    for (auto* f : AabbQuery(sys, box).found)
        if (Collider2D* c = filter.Accept(f); c && f->TestPoint({point.x, point.y})) out.push_back(c);
    ByCreation(out);
}

// Box2D asserts on a ray of zero length; refuse it (and nonsense numbers) with a clear line.
bool ValidRay(Vector2 origin, Vector2 direction, float& distance, Vector2& unit) {
    bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(direction.x) && std::isfinite(direction.y);
    float len = finite ? direction.Magnitude() : 0.0f;
    // The negated comparisons also catch NaN, which fails every ordering test. An infinite
    // distance passes here and is cut to kMaxRayDistance below.
    if (!finite || !(len > 1e-6f) || !(distance > 0)) {
        Log::Warning("Physics2D: a ray needs a direction and a distance above zero (direction {}, {}; distance {}); no hit", direction.x,
                     direction.y, distance);
        return false;
    }
    // Normalising makes distance count in world units whatever the length of direction: (3, 4)
    // with distance 10 becomes (0.6, 0.8) and the ray ends at origin + (6, 8).
    unit = direction / len;
    distance = std::min(distance, Physics2D::kMaxRayDistance);
    return true;
}

// The hit for a collider that already contains the origin. Distance and fraction keep their
// default 0, and the normal faces back along the ray because no surface was crossed.
RaycastHit2D InsideHit(Collider2D* c, Vector2 origin, Vector2 unit) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = origin;
    h.normal = -unit;
    return h;
}

struct RayCollect : b2RayCastCallback {
    Filter filter;
    bool all = false;
    // Room for a long ray's hits from the start, so a ray through a busier world grows nothing.
    RayCollect() { hits.reserve(64); }
    std::vector<std::pair<Collider2D*, RaycastHit2D>> hits;
    // The return value steers Box2D: -1 skips this fixture, 1 carries on with the full ray, and a
    // fraction shortens the ray to this hit. Fixtures come in no particular order, so in single
    // mode each accepted hit replaces the last one and the shortened ray rules out anything
    // farther.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = filter.Accept(f);
        if (!c) return -1;
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.point = {point.x, point.y};
        h.normal = {normal.x, normal.y};
        h.fraction = fraction;
        if (all) {
            hits.emplace_back(c, h);
            return 1;
        }
        hits.assign(1, {c, h});
        return fraction;
    }
};

// The hits into `out` (cleared first).
void Cast(Vector2 origin, Vector2 direction, float distance, uint32_t mask, QueryTriggers triggers, bool all,
          std::vector<RaycastHit2D>& out) {
    out.clear();
    Vector2 unit;
    if (!ValidRay(origin, direction, distance, unit)) return;
    Vector2 end = origin + unit * distance;
    // Far from zero a short ray can vanish in float rounding: near x = 500000 neighbouring floats
    // are 0.03125 apart, so adding 0.01 gives the origin back. Box2D must not be handed that
    // zero-length ray.
    if ((end - origin).SqrMagnitude() <= 0 || !PhysicsSystem::SaneVector(origin)) {
        Log::Warning("Physics2D: a ray from ({}, {}) of distance {} is too short or too far out to cast; no hit", origin.x, origin.y,
                     distance);
        return;
    }
    PhysicsSystem* sys = Ready();
    if (!sys) return;
    Filter filter = MakeFilter(mask, triggers);
    static std::vector<Collider2D*> inside;
    inside.clear();
    if (Physics2D::queriesStartInColliders) Containing(*sys, origin, filter, inside);
    // Nothing can be nearer than distance 0, so a single query ends here with the oldest collider
    // around the origin.
    if (!all && !inside.empty()) {
        out.push_back(InsideHit(inside.front(), origin, unit));
        return;
    }
    static RayCollect cb;
    cb.hits.clear();
    cb.filter = filter;
    cb.all = all;
    sys->world().RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    // These go in before the cast hits, so the check for repeats below also drops a later hit on
    // another piece of the same collider.
    for (auto* c : inside) out.push_back(InsideHit(c, origin, unit));
    // A stable insertion sort: the lists are short, and std::stable_sort takes a buffer from the heap.
    auto before = [](const auto& a, const auto& b) {
        return a.second.fraction < b.second.fraction || (a.second.fraction == b.second.fraction && a.first->id() < b.first->id());
    };
    for (size_t i = 1; i < cb.hits.size(); ++i)
        for (size_t j = i; j > 0 && before(cb.hits[j], cb.hits[j - 1]); --j) std::swap(cb.hits[j], cb.hits[j - 1]);
    for (auto& [c, h] : cb.hits) {
        // One hit per collider (a split polygon or an edge chain answers once, nearest first).
        bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == c; });
        if (seen) continue;
        // The fraction refers to the ray after clamping, so the clamped distance is the right
        // factor: 0.25 of a ray of length 8 is 2.
        h.distance = h.fraction * distance;
        out.push_back(h);
    }
}

void OverlapPointInto(Vector2 point, uint32_t layerMask, QueryTriggers triggers, std::vector<Collider2D*>& out) {
    out.clear();
    PhysicsSystem* sys = Ready();
    if (!sys || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    Containing(*sys, point, MakeFilter(layerMask, triggers), out);
}

void OverlapCircleInto(Vector2 centre, float radius, uint32_t layerMask, QueryTriggers triggers, std::vector<Collider2D*>& out) {
    // Zero, negative and NaN radii all fail the test and become a point query. An infinite radius
    // passes it and is turned away below with an empty list.
    if (!(radius > 0)) return OverlapPointInto(centre, layerMask, triggers, out);
    out.clear();
    PhysicsSystem* sys = Ready();
    if (!sys || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius)) return;
    Filter filter = MakeFilter(layerMask, triggers);
    b2CircleShape circle;
    // The circle sits at its local origin and the transform alone places it, so the centre is not
    // added twice.
    circle.m_p = {0, 0};
    circle.m_radius = radius;
    b2Transform at({centre.x, centre.y}, b2Rot(0));
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    for (auto* f : AabbQuery(*sys, box).found) {
        Collider2D* c = filter.Accept(f);
        if (!c) continue;
        // A chain has one child per edge and others have one. The first overlapping child settles
        // the fixture; a collider with several fixtures may still be added repeatedly until
        // ByCreation.
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, at, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
    }
    ByCreation(out);
}

// Holds a single query's results between the helper and the caller's copy, so Raycast needs no new
// list each time.
std::vector<RaycastHit2D>& HitScratch() {
    static std::vector<RaycastHit2D> hits;
    return hits;
}
std::vector<Collider2D*>& ColliderScratch() {
    static std::vector<Collider2D*> found;
    return found;
}
}  // namespace

SceneObject* RaycastHit2D::sceneObject() const { return collider ? &collider->sceneObject() : nullptr; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, QueryTriggers triggers) {
    auto& hits = HitScratch();
    Cast(origin, direction, distance, layerMask, triggers, false, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    std::vector<RaycastHit2D> out;
    Cast(origin, direction, distance, layerMask, triggers, true, out);
    return out;
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& results, uint32_t layerMask,
                          QueryTriggers triggers) {
    Cast(origin, direction, distance, layerMask, triggers, true, results);
    return static_cast<int>(results.size());
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider2D*> out;
    OverlapPointInto(point, layerMask, triggers, out);
    return out;
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask, QueryTriggers triggers) {
    OverlapPointInto(point, layerMask, triggers, results);
    return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask, QueryTriggers triggers) {
    auto& all = ColliderScratch();
    OverlapPointInto(point, layerMask, triggers, all);
    // The list is sorted oldest first, so the last entry is the newest collider.
    return all.empty() ? nullptr : all.back();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 centre, float radius, uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider2D*> out;
    OverlapCircleInto(centre, radius, layerMask, triggers, out);
    return out;
}

int Physics2D::OverlapCircleAll(Vector2 centre, float radius, std::vector<Collider2D*>& results, uint32_t layerMask,
                                QueryTriggers triggers) {
    OverlapCircleInto(centre, radius, layerMask, triggers, results);
    return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vector2 centre, float radius, uint32_t layerMask, QueryTriggers triggers) {
    auto& all = ColliderScratch();
    OverlapCircleInto(centre, radius, layerMask, triggers, all);
    return all.empty() ? nullptr : all.back();
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) { return a.IsTouching(b); }

bool Physics2D::IsTouchingLayers(const Collider2D& collider, uint32_t layerMask) { return collider.IsTouchingLayers(layerMask); }

Vector2 Physics2D::gravity() {
    auto* sys = PhysicsSystem::Active();
    // With no system this answers the gravity a new world starts with.
    return sys ? sys->gravity() : Vector2{0, -9.81f};
}

void Physics2D::SetGravity(Vector2 g) {
    if (!PhysicsSystem::SaneVector(g)) {
        Log::Error("Physics2D: gravity ({}, {}) refused", g.x, g.y);
        return;
    }
    if (auto* sys = PhysicsSystem::Active()) sys->SetGravity(g);
}

void Physics2D::SyncTransforms() {
    if (auto* sys = PhysicsSystem::Active()) sys->SyncTransforms();
}
