/*
 * Steps the Box2D world and turns its contacts into enter, stay and exit calls on components. A
 * step pushes Transforms and requested moves into the bodies, runs Box2D while the listener only
 * records, writes the poses back, gathers the pairs now touching and compares them with the pairs
 * kept from the step before. Game code is called only after that, and it may disable or destroy
 * the objects involved, so handles and the touching list are checked again between calls. Pairs
 * are identified by a key built from both collider ids, and lookups are binary searches over lists
 * sorted by it. The same world also serves pointer hit tests.
 */
#include "engine/physics/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/camera.h"
#include "engine/component_snapshot.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace {
PhysicsSystem* active = nullptr;

enum Event { kEnter = 0, kStay = 1, kExit = 2 };

// Gives both argument orders the same key, with the lower id in the upper half: ids 3 and 7 make
// (3 << 32) | 7 either way. Keys are distinct as long as ids fit in 32 bits.
uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
    uint64_t lo = std::min(a.id(), b.id()), hi = std::max(a.id(), b.id());
    return (lo << 32) | hi;
}

Vector2 BodyVelocity(const Collider2D& c) {
    auto* rb = c.attachedRigidbody();
    return rb ? rb->velocity() : Vector2{};
}

// A collider without a rigidbody counts as static, which is how CanTouch and the kinematic search
// treat it.
BodyType TypeOf(const Collider2D& c) {
    auto* rb = c.attachedRigidbody();
    return rb ? rb->bodyType() : BodyType::Static;
}

// Any child of any fixture of one overlaps any of the other, at their bodies' poses now.
bool ShapesOverlap(const std::vector<b2Fixture*>& fa, const std::vector<b2Fixture*>& fb) {
    // Chains have several children, hence a loop over children inside the loop over fixtures on
    // both sides. An empty fixture list gives false.
    for (auto* a : fa)
        for (auto* b : fb)
            for (int i = 0; i < a->GetShape()->GetChildCount(); ++i)
                for (int j = 0; j < b->GetShape()->GetChildCount(); ++j)
                    if (b2TestOverlap(a->GetShape(), i, b->GetShape(), j, a->GetBody()->GetTransform(), b->GetBody()->GetTransform()))
                        return true;
    return false;
}
}  // namespace

// Two colliders in contact, as kept from step to step. The ends are handles because a handler can
// destroy either one; test them before use.
struct PhysicsSystem::Pair {
    uint64_t key = 0;
    Ref<Collider2D> a, b;  // a has the lower id
    bool trigger = false;
    Vector2 relVel;  // b's velocity minus a's when the contact began
    // False for pairs Box2D did not announce, such as those from AddKinematicPairs. DeliverOne
    // then works out the velocity from the bodies as they are.
    bool hasRelVel = false;
};

// Working lists of one delivery, kept between steps for their room. Deliver unpacks the fields by
// position, so their order here matters.
struct PhysicsSystem::Delivery {
    struct Item {
        Pair pair;
        int event;
        // Set when the contact both began and ended within one step. Such a pair is never in
        // touching, so that list cannot tell whether it is still valid.
        bool brief = false;
    };
    std::vector<Pair> previous;
    std::vector<Item> exits, enters, stays, lateExits;
    // One record a nesting depth; a deque keeps the outer ones in place as it grows.
    std::deque<Collision2D> collisions;
    // How many DeliverOne calls are running. A handler that ends another contact can start one
    // inside another, and each needs its own record.
    int depth = 0;
};

// A contact start noted while Box2D steps. It serves two purposes in Deliver: it supplies the
// velocity for an enter, and it reveals contacts that are over by the end of the step.
struct PhysicsSystem::Begun {
    uint64_t key = 0;
    Ref<Collider2D> a, b;
    bool trigger = false;
    Vector2 relVel;
};

namespace {
// Puts the ends in id order whatever order Box2D reports them in. The sign of relVel depends on
// this order.
PhysicsSystem::Pair MakePair(Collider2D& x, Collider2D& y, bool trigger) {
    PhysicsSystem::Pair p;
    p.key = PairKey(x, y);
    bool xFirst = x.id() < y.id();
    p.a = xFirst ? &x : &y;
    p.b = xFirst ? &y : &x;
    p.trigger = trigger;
    return p;
}

// The list must be sorted by key. The pointer returned points into the list and is good only until
// the list changes.
const PhysicsSystem::Pair* FindPair(const std::vector<PhysicsSystem::Pair>& list, uint64_t key) {
    auto it = std::lower_bound(list.begin(), list.end(), key, [](const auto& p, uint64_t k) { return p.key < k; });
    return it != list.end() && it->key == key ? &*it : nullptr;
}
}  // namespace

// Whether the two may touch at all, from body types and triggers alone, without looking at shapes
// or layers. Colliders of the same rigidbody never do, and a dynamic body touches anything else.
// Without a dynamic body at least one must be kinematic; then a trigger on either side is enough,
// and two solid colliders need useFullKinematicContacts on a kinematic one.
bool PhysicsSystem::CanTouch(const Collider2D& a, const Collider2D& b) {
    BodyType ta = TypeOf(a), tb = TypeOf(b);
    if (a.attachedRigidbody() && a.attachedRigidbody() == b.attachedRigidbody()) return false;
    if (ta == BodyType::Dynamic || tb == BodyType::Dynamic) return true;
    bool kinA = ta == BodyType::Kinematic, kinB = tb == BodyType::Kinematic;
    if (!kinA && !kinB) return false;
    if (a.isTrigger() || b.isTrigger()) return true;
    // kinA and kinB are true only for colliders with a rigidbody, since TypeOf calls the others
    // static, so the pointers are not null here.
    return (kinA && a.attachedRigidbody()->useFullKinematicContacts()) || (kinB && b.attachedRigidbody()->useFullKinematicContacts());
}

// Only records: no game code may run while Box2D is stepping.
class PhysicsSystem::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsSystem& s) : sys(s) {}
    void BeginContact(b2Contact* contact) override {
        if (!sys.IsStepping()) return;
        Collider2D* x = ColliderOf(contact->GetFixtureA());
        Collider2D* y = ColliderOf(contact->GetFixtureB());
        if (!x || !y || x == y) return;
        Begun b;
        Pair p = MakePair(*x, *y, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
        b.key = p.key;
        b.a = p.a;
        b.b = p.b;
        b.trigger = p.trigger;
        // Read at the first touch, because resolving the contact changes the velocities and the
        // impact speed could not be recovered after the step.
        b.relVel = BodyVelocity(*p.b) - BodyVelocity(*p.a);
        sys.begun.push_back(std::move(b));
    }
    // Raised by Step around the Box2D call. IsStepping combines it with the world's own lock.
    bool stepping = false;

private:
    PhysicsSystem& sys;
};

// World touch areas: the rule is in the header.
class PhysicsSystem::WorldHitProvider : public PointerHitProvider {
public:
    explicit WorldHitProvider(PhysicsSystem& s) : sys(s) {}
    int HitPriority() const override { return 100; }
    SceneObject* HitTest(Vector2 screenPoint) override {
        Camera* cam = Camera::main();
        if (!cam) return nullptr;
        Vector2 point = cam->ScreenToWorldPoint(screenPoint);
        // Objects may have moved since the last step, and a tap has to meet them where they are
        // now.
        sys.SyncTransforms();
        Collider2D* best = nullptr;
        float bestZ = 0;
        // Triggers are asked for explicitly, so touch areas made of triggers respond even when
        // queriesHitTriggers is off. The default mask leaves out layer 2.
        Physics2D::OverlapPointAll(point, found, Physics2D::kDefaultRaycastLayers, QueryTriggers::Hit);
        for (auto* c : found) {
            SceneObject& o = c->sceneObject();
            if (!o.activeInHierarchy() || o.IsDestroyPending() || !c->enabled()) continue;
            float z = c->transform().Position().z;
            // The lowest z wins, and at equal z the higher id: z -1 beats z 0, and of ids 4 and 9
            // both at z 0 the answer is 9.
            if (!best || z < bestZ || (z == bestZ && c->id() > best->id())) {
                best = c;
                bestZ = z;
            }
        }
        return best ? &best->sceneObject() : nullptr;
    }
    // Automation taps a world object at the centre of its first live collider.
    bool CentreOf(const SceneObject& object, Vector2& screenPoint) override {
        Camera* cam = Camera::main();
        if (!cam) return false;
        sys.SyncTransforms();
        // The first live collider decides, in the order GetComponents lists them. Without a camera
        // or a live collider the answer is false and screenPoint is left alone.
        for (auto* c : object.GetComponents<Collider2D>()) {
            if (!c->IsLive()) continue;
            screenPoint = cam->WorldToScreenPoint(c->bounds().Center());
            return true;
        }
        return false;
    }

private:
    PhysicsSystem& sys;
    std::vector<Collider2D*> found;  // kept, so a held finger allocates nothing
};

PhysicsSystem::PhysicsSystem()
    : b2world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener(std::make_unique<Listener>(*this)),
      hitProvider(std::make_unique<WorldHitProvider>(*this)),
      delivery(std::make_unique<Delivery>()) {
    // Sleeping bodies miss static colliders moved or removed under them; scenes are small.
    b2world->SetAllowSleeping(false);
    b2world->SetContactListener(listener.get());
    if (active) Log::Error("PhysicsSystem: a second physics system was created; the newest one is used");
    active = this;
    PointerHitProvider::Register(hitProvider.get());
}

PointerHitProvider& PhysicsSystem::HitProvider() { return *hitProvider; }

// Breaks the links in both directions before the world goes. Bodies and fixtures belong to the
// Box2D world and are freed with it, so the components only forget their pointers and destroy
// nothing themselves.
PhysicsSystem::~PhysicsSystem() {
    PointerHitProvider::Unregister(hitProvider.get());
    // Components that outlive the world must not reach into it.
    for (auto* c : colliders) {
        c->fixtures.clear();
        c->ownBody = nullptr;
        c->attached = nullptr;
    }
    for (auto* b : bodies) {
        b->body = nullptr;
        b->colliders.clear();
    }
    touching.clear();
    b2world->SetContactListener(nullptr);
    b2world.reset();
    // A newer system may have taken over as the active one; then it has to stay.
    if (active == this) active = nullptr;
}

PhysicsSystem* PhysicsSystem::Active() { return active; }

Collider2D* PhysicsSystem::ColliderOf(const b2Fixture* fixture) {
    // The fixture's user data carries the address of its collider; zero there gives null, which
    // callers check for. The const_cast is only for reaching GetUserData.
    return fixture ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

// Finite and below a million on both axes. Used for positions, ray origins and gravity, to keep
// values out of Box2D that would ruin its float arithmetic.
bool PhysicsSystem::SaneVector(Vector2 v) {
    constexpr float kFar = 1e6f;
    return std::isfinite(v.x) && std::isfinite(v.y) && std::abs(v.x) < kFar && std::abs(v.y) < kFar;
}

bool PhysicsSystem::SanePose(Vector2 position, float degrees) {
    return SaneVector(position) && std::isfinite(degrees) && std::abs(degrees) < 1e7f;
}

bool PhysicsSystem::IsStepping() const { return listener->stepping || b2world->IsLocked(); }

Vector2 PhysicsSystem::gravity() const {
    b2Vec2 g = b2world->GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem::SetGravity(Vector2 g) { b2world->SetGravity({g.x, g.y}); }

void PhysicsSystem::AddCollider(Collider2D& c) {
    // Adding twice has no effect. A second entry would make the collider be synced twice in each
    // pass.
    if (std::find(colliders.begin(), colliders.end(), &c) == colliders.end()) colliders.push_back(&c);
}
void PhysicsSystem::RemoveCollider(Collider2D& c) { std::erase(colliders, &c); }
void PhysicsSystem::AddBody(Rigidbody2D& b) {
    if (std::find(bodies.begin(), bodies.end(), &b) == bodies.end()) bodies.push_back(&b);
}
void PhysicsSystem::RemoveBody(Rigidbody2D& b) { std::erase(bodies, &b); }

void PhysicsSystem::FixedStep() { Step(Time::fixedDeltaTime); }

void PhysicsSystem::Step(float dt) {
    // Turns down a step from inside a step or from a handler, and a dt that is zero, negative or
    // NaN. A nested step would overwrite the pair lists that Deliver is still walking.
    if (IsStepping() || delivering || !(dt > 0)) return;
    lastDt = dt;
    PushTransforms(dt);
    begun.clear();
    listener->stepping = true;
    // Eight velocity and three position iterations; more would make stacks stiffer at a higher
    // cost.
    b2world->Step(dt, 8, 3);
    listener->stepping = false;
    // Done before any handler runs, so game code sees Transforms that match the contacts it is
    // told about.
    PullTransforms();

    std::vector<Pair>& current = currentPairs;
    current.clear();
    CollectTouching(current);
    AddKinematicPairs(current);
    // One pair can be found several times, through several fixtures or from both sides of two
    // kinematic bodies. std::unique drops only neighbours, and FindPair needs the order too.
    std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }), current.end());
    KeepUnbrokenPairs(current);
    // Keeps a handler from starting another step while the lists are in use.
    delivering = true;
    Deliver(current);
    delivering = false;
    begun.clear();
}

// Game code may have moved objects since the last step: teleport their bodies, and rebuild
// shapes whose scale or offset from their body changed.
void PhysicsSystem::SyncTransforms() {
    if (IsStepping()) return;
    // Compares a Transform with the pose last exchanged with Box2D, so a pose that physics wrote
    // itself does not count as a move. The small tolerances, 1e-6 in position and 1e-5 in degrees,
    // absorb rounding.
    auto moved = [](Vector2 p, float r, Vector2 sp, float sr) {
        return std::abs(p.x - sp.x) > 1e-6f || std::abs(p.y - sp.y) > 1e-6f || std::abs(r - sr) > 1e-5f;
    };
    for (auto* rb : bodies) {
        if (!rb->body) continue;
        Transform& t = rb->transform();
        Vector2 p = t.Position();
        float r = t.Rotation();
        if (!moved(p, r, rb->syncedPosition, rb->syncedRotation)) continue;
        if (!SanePose(p, r)) {
            // Logged once per spell of bad poses. The synced pose is left as it was, so each later
            // sync looks again and takes the first usable pose.
            if (!rb->badPose)
                Log::Error("Rigidbody2D: \"{}\" was moved to ({}, {}), rotation {}; its body stays where it was", rb->sceneObject().name(),
                           p.x, p.y, r);
            rb->badPose = true;
            continue;
        }
        rb->badPose = false;
        rb->body->SetTransform({p.x, p.y}, r * kDegToRad);
        rb->body->SetAwake(true);
        rb->syncedPosition = p;
        rb->syncedRotation = r;
    }
    // Walked by index because Build runs inside the loop, and an index does not become invalid the
    // way an iterator would if the list changed.
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        if (c->fixtures.empty()) continue;
        if (c->NeedsReshape()) {
            c->Build();
            continue;
        }
        // Only a collider with a body of its own needs moving here. One attached to a rigidbody
        // was carried along by the loop above.
        if (!c->ownBody) continue;
        Transform& t = c->transform();
        Vector2 p = t.Position();
        float r = t.Rotation();
        if (!moved(p, r, c->syncedPosition, c->syncedRotation)) continue;
        if (!SanePose(p, r)) {
            if (!c->badPose)
                Log::Error("Collider2D: \"{}\" was moved to ({}, {}), rotation {}; its shape stays where it was", c->sceneObject().name(),
                           p.x, p.y, r);
            c->badPose = true;
            continue;
        }
        c->badPose = false;
        c->ownBody->SetTransform({p.x, p.y}, r * kDegToRad);
        c->syncedPosition = p;
        c->syncedRotation = r;
    }
}

void PhysicsSystem::PushTransforms(float dt) {
    SyncTransforms();
    for (auto* rb : bodies) {
        b2Body* b = rb->body;
        if (!b || !b->IsEnabled()) continue;
        if (rb->hasMove || rb->hasMoveRotation) {
            b2Vec2 v0 = b->GetLinearVelocity();
            rb->velocityBeforeMove = {v0.x, v0.y};
            b2Vec2 pos = b->GetPosition();
            Vector2 target = rb->hasMove ? rb->moveTarget : Vector2{pos.x, pos.y};
            // A requested move becomes the velocity that covers the gap in one step, so the body
            // sweeps there and can meet others on the way instead of jumping. From x = 2 to x = 3
            // with dt 0.02 this is 50 units per second.
            b->SetLinearVelocity({(target.x - pos.x) / dt, (target.y - pos.y) / dt});
            if (rb->hasMoveRotation) b->SetAngularVelocity((rb->moveRotationTarget * kDegToRad - b->GetAngle()) / dt);
        }
        // Comes after the move, so a frozen axis wins over a requested target. The position is
        // remembered because zero velocity alone does not hold the body: the solver can still push
        // it during the step.
        if (rb->def.type == BodyType::Dynamic && (rb->def.freezePositionX || rb->def.freezePositionY)) {
            b2Vec2 v = b->GetLinearVelocity();
            if (rb->def.freezePositionX) v.x = 0;
            if (rb->def.freezePositionY) v.y = 0;
            b->SetLinearVelocity(v);
            rb->frozenPosition = {b->GetPosition().x, b->GetPosition().y};
        }
    }
}

void PhysicsSystem::PullTransforms() {
    for (auto* rb : bodies) {
        b2Body* b = rb->body;
        if (!b || !b->IsEnabled() || rb->def.type == BodyType::Static) continue;
        if (rb->hasMove || rb->hasMoveRotation) {
            // The move was for this step only.
            b->SetLinearVelocity({rb->velocityBeforeMove.x, rb->velocityBeforeMove.y});
            // Unlike the linear velocity, the spin from before the move is not brought back.
            if (rb->hasMoveRotation) b->SetAngularVelocity(0);
            rb->hasMove = rb->hasMoveRotation = false;
        }
        b2Vec2 pos = b->GetPosition();
        if (rb->def.type == BodyType::Dynamic && (rb->def.freezePositionX || rb->def.freezePositionY)) {
            b2Vec2 v = b->GetLinearVelocity();
            if (rb->def.freezePositionX) {
                pos.x = rb->frozenPosition.x;
                v.x = 0;
            }
            if (rb->def.freezePositionY) {
                pos.y = rb->frozenPosition.y;
                v.y = 0;
            }
            b->SetLinearVelocity(v);
            // Written only if the solver really shifted a frozen axis, which spares the other
            // bodies a needless transform update.
            if (pos.x != b->GetPosition().x || pos.y != b->GetPosition().y) b->SetTransform(pos, b->GetAngle());
        }
        Transform& t = rb->transform();
        // Box2D knows no z, so the object's depth is carried over unchanged.
        float z = t.Position().z;
        t.SetPosition({pos.x, pos.y, z});
        // A frozen rotation leaves the Transform's angle alone, except on a kinematic body, which
        // still turns when told to.
        if (!rb->def.freezeRotation || rb->def.type == BodyType::Kinematic) t.SetRotation(b->GetAngle() * kRadToDeg);
        // Read back from the Transform rather than taken from the body. If setting a world
        // position rounds it, the next sync compares against the rounded value and sees no move.
        rb->syncedPosition = t.Position();
        rb->syncedRotation = t.Rotation();
    }
}

void PhysicsSystem::CollectTouching(std::vector<Pair>& out) {
    for (b2Contact* c = b2world->GetContactList(); c; c = c->GetNext()) {
        // Box2D keeps a contact as soon as the bounding boxes meet, so being in the list does not
        // yet mean the shapes touch.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider2D* x = ColliderOf(c->GetFixtureA());
        Collider2D* y = ColliderOf(c->GetFixtureB());
        if (!x || !y || x == y || !x->IsLive() || !y->IsLive()) continue;
        out.push_back(MakePair(*x, *y, c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()));
    }
}

// Box2D never pairs two bodies that are not dynamic, yet a kinematic body (a dragged piece)
// must feel the triggers it passes over, so those pairs are found here.
void PhysicsSystem::AddKinematicPairs(std::vector<Pair>& out) {
    struct Query : b2QueryCallback {
        explicit Query(std::vector<b2Fixture*>& list) : found(list) {}
        std::vector<b2Fixture*>& found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } query(nearKinematic);
    for (auto* rb : bodies) {
        if (!rb->body || !rb->body->IsEnabled() || rb->def.type != BodyType::Kinematic) continue;
        for (auto* c : rb->colliders) {
            if (!c->IsLive()) continue;
            for (auto* f : c->fixtures)
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    query.found.clear();
                    // The bounding box narrows the search, and b2TestOverlap below confirms with
                    // the real shapes. The result list is a member shared by all these queries, so
                    // it is cleared before each.
                    b2world->QueryAABB(&query, f->GetAABB(i));
                    for (auto* g : query.found) {
                        Collider2D* o = ColliderOf(g);
                        if (!o || o == c || g->GetBody() == f->GetBody() || !o->IsLive()) continue;
                        // Pairs with a dynamic body come from Box2D's contact list through
                        // CollectTouching, so only the others are wanted here.
                        if (TypeOf(*o) == BodyType::Dynamic || !CanTouch(*c, *o)) continue;
                        bool hit = false;
                        for (int j = 0; j < g->GetShape()->GetChildCount() && !hit; ++j)
                            hit = b2TestOverlap(f->GetShape(), i, g->GetShape(), j, f->GetBody()->GetTransform(),
                                                g->GetBody()->GetTransform());
                        if (hit) out.push_back(MakePair(*c, *o, f->IsSensor() || g->IsSensor()));
                    }
                }
        }
    }
}

// Box2D drops a contact whenever a body changes type or a shape is rebuilt, and only makes it
// touch again a step later. A pair whose shapes still overlap (Box2D's own test for touching)
// stays touching through that.
void PhysicsSystem::KeepUnbrokenPairs(std::vector<Pair>& current) {
    bool added = false;
    // At this point touching still holds the pairs of the previous step; Deliver replaces it
    // later.
    for (auto& p : touching) {
        if (!p.a || !p.b || FindPair(current, p.key)) continue;
        Collider2D& a = *p.a;
        Collider2D& b = *p.b;
        // A pair is let go when either collider is no longer live, or when a change of body type
        // or trigger means the two may not touch any more.
        if (!a.IsLive() || !b.IsLive() || !CanTouch(a, b)) continue;
        if (!ShapesOverlap(a.fixtures, b.fixtures)) continue;
        current.push_back(p);
        added = true;
    }
    if (added) std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsSystem::Deliver(std::vector<Pair>& current) {
    using Item = Delivery::Item;
    // The names bind to Delivery's fields in declaration order. Swapping two fields of the same
    // type there would compile and silently exchange the lists here.
    auto& [previous, exits, enters, stays, lateExits, collisions, depth] = *delivery;
    exits.clear();
    enters.clear();
    stays.clear();
    lateExits.clear();
    // Swapped rather than moved, so each list keeps its room for the next step.
    previous.clear();
    previous.swap(touching);
    for (auto& p : current) {
        const Pair* before = FindPair(previous, p.key);
        // Same pair and same kind is a stay, which keeps the velocity from its enter. If the pair
        // switched between trigger and solid, it exits as the old kind and enters as the new one,
        // so both sets of handlers stay balanced.
        if (before && before->trigger == p.trigger) {
            p.relVel = before->relVel;
            p.hasRelVel = before->hasRelVel;
            stays.push_back({p, kStay});
            continue;
        }
        if (before) exits.push_back({*before, kExit});
        for (auto& b : begun)
            if (b.key == p.key) {
                p.relVel = b.relVel;
                p.hasRelVel = true;
                break;
            }
        enters.push_back({p, kEnter});
    }
    for (auto& p : previous)
        if (!FindPair(current, p.key)) exits.push_back({p, kExit});
    // A contact that began and ended inside one step still gets its enter and exit.
    for (auto& b : begun) {
        // In neither list, so the contact started after the last step and was gone by the end of
        // this one, as when a fast ball glances off an edge.
        if (FindPair(current, b.key) || FindPair(previous, b.key)) continue;
        // The same two colliders may have begun several contacts in the step. The exit added for
        // the first one marks the pair as done.
        bool seen = std::any_of(exits.begin(), exits.end(), [&](const Item& i) { return i.pair.key == b.key; });
        if (seen) continue;
        Pair p;
        p.key = b.key;
        p.a = b.a;
        p.b = b.b;
        p.trigger = b.trigger;
        p.relVel = b.relVel;
        p.hasRelVel = true;
        enters.push_back({p, kEnter, true});
        exits.push_back({p, kExit, true});
    }
    // Put in place before any handler runs. AreTouching then answers for this step, and
    // EndContactsOf called from a handler edits the very list that ended() consults.
    touching.swap(current);
    // Key order makes the sequence of calls depend on collider ids and not on the order in which
    // Box2D found the contacts.
    std::sort(exits.begin(), exits.end(), [](const Item& x, const Item& y) { return x.pair.key < y.pair.key; });
    std::sort(enters.begin(), enters.end(), [](const Item& x, const Item& y) { return x.pair.key < y.pair.key; });

    auto run = [&](std::vector<Item>& items) {
        for (auto& item : items) {
            const Pair& p = item.pair;
            if (!p.a || !p.b) continue;
            // A handler may have ended the contact (disabled, deactivated, destroyed it).
            auto ended = [&] {
                // Exits and brief contacts are not expected in touching, so for them only the two
                // handles count. Other items must still be listed there, and with the same kind.
                if (item.event == kExit || item.brief) return !p.a || !p.b;
                const Pair* still = FindPair(touching, p.key);
                return !p.a || !p.b || !still || still->trigger != p.trigger;
            };
            if (ended()) continue;
            DeliverOne(p, item.event, *p.a, *p.b);
            if (ended()) continue;
            // Each pair is told twice, once from either side. The check in between matters because
            // the first side's handlers may have ended the contact.
            DeliverOne(p, item.event, *p.b, *p.a);
        }
    };
    // Brief contacts pair an enter with an exit; run those exits after their enters.
    std::erase_if(exits, [&](const Item& e) {
        if (e.brief) lateExits.push_back(e);
        return e.brief;
    });
    // Exits go first, so a pair that changed kind hears the end of the old contact before the
    // start of the new one.
    run(exits);
    run(enters);
    run(stays);
    run(lateExits);
    // Nothing held past the step: the handles would keep their objects' life tokens.
    previous.clear();
    exits.clear();
    enters.clear();
    stays.clear();
    lateExits.clear();
}

// Tells one side of a pair about the other. For a solid contact it fills a Collision2D as seen
// from self, then calls the handlers on self's object and, if that is a different one, on its
// rigidbody's object. An object waiting to be destroyed still hears exits but no enter or stay.
void PhysicsSystem::DeliverOne(const Pair& p, int event, Collider2D& self, Collider2D& other) const {
    if (event != kExit && self.IsDestroyPending()) return;
    // Handlers run below and may destroy either collider; these handles show it, where the plain
    // references could not.
    Ref<Collider2D> selfRef(self), otherRef(other);

    auto& collisions = delivery->collisions;
    // Picks the record for this nesting level. An outer handler still holds a reference to its own
    // record, so a nested call must not write into it.
    const auto depth = static_cast<size_t>(delivery->depth);
    if (collisions.size() <= depth) collisions.emplace_back();
    Collision2D& collision = collisions[depth];
    // Reset field by field: the contact list keeps its room.
    std::vector<ContactPoint2D> contacts = std::move(collision.contacts);
    contacts.clear();
    collision = Collision2D{};
    collision.contacts = std::move(contacts);
    // Lowers the depth again on every way out, including the early return inside the handler loop.
    struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested(delivery->depth);
    // Trigger handlers receive only the other collider, so there is nothing to fill in for them.
    if (!p.trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other.attachedRigidbody();
        collision.otherRigidbody = self.attachedRigidbody();
        collision.sceneObject = &other.sceneObject();
        bool selfIsA = self.id() < other.id();
        // relVel is stored as b minus a, and self wants other minus self. With a moving at 2 and b
        // at 5 along x it is 3: self = a gets 3, self = b gets -3.
        if (event == kEnter && p.hasRelVel) collision.relativeVelocity = selfIsA ? p.relVel : -p.relVel;
        else collision.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
        if (event != kExit && !self.fixtures.empty()) {
            // Walks all contacts of the body, which may carry other colliders as well, and keeps
            // those between self and other. Pairs found by AddKinematicPairs have no Box2D
            // contact, so their contact list stays empty.
            for (b2ContactEdge* e = self.fixtures.front()->GetBody()->GetContactList(); e; e = e->next) {
                b2Contact* c = e->contact;
                if (!c->IsTouching()) continue;
                Collider2D* x = ColliderOf(c->GetFixtureA());
                Collider2D* y = ColliderOf(c->GetFixtureB());
                bool selfA = x == &self && y == &other;
                if (!selfA && !(x == &other && y == &self)) continue;
                b2WorldManifold wm;
                c->GetWorldManifold(&wm);
                // Box2D's normal points from fixture A to fixture B. When self is A it is flipped,
                // so that it runs from the other collider towards self in both cases.
                Vector2 n = selfA ? Vector2{-wm.normal.x, -wm.normal.y} : Vector2{wm.normal.x, wm.normal.y};
                for (int i = 0; i < c->GetManifold()->pointCount; ++i)
                    collision.contacts.push_back({{wm.points[i].x, wm.points[i].y}, n, wm.separations[i]});
            }
        }
    }

    SceneObject* receivers[2] = {&self.sceneObject(), nullptr};
    if (auto* rb = self.attachedRigidbody(); rb && &rb->sceneObject() != &self.sceneObject()) receivers[1] = &rb->sceneObject();
    // Only the second entry can be null, so stopping at the first null skips nothing.
    for (SceneObject* receiver : receivers) {
        if (!receiver) break;
        Ref<SceneObject> target(receiver);
        // Handlers may add or remove components, so the loop runs over a snapshot and checks each
        // entry again before calling it.
        ComponentSnapshot comps(*receiver, ComponentSnapshot::Pending::Keep);
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* comp = comps[i];
            // An object destroyed or switched off by an earlier handler hears nothing more.
            if (!target || target->IsDestroyPending() || !target->activeInHierarchy()) break;
            // With either collider gone, the references handed to handlers would be dangling, so
            // the remaining receivers are dropped too.
            if (!selfRef || !otherRef) return;
            if (!comp || comp->IsDestroyPending() || !comp->IsCreated()) continue;
            switch (event) {
                case kEnter: p.trigger ? comp->OnTriggerEnter2D(other) : comp->OnCollisionEnter2D(collision); break;
                case kStay: p.trigger ? comp->OnTriggerStay2D(other) : comp->OnCollisionStay2D(collision); break;
                default: p.trigger ? comp->OnTriggerExit2D(other) : comp->OnCollisionExit2D(collision); break;
            }
        }
    }
}

// Ends the contacts of one collider at once, outside the usual comparison between steps. With
// deliver false they vanish without exit calls.
void PhysicsSystem::EndContactsOf(Collider2D& c, bool deliver) {
    // The pairs are taken out first and told afterwards, because a handler can come back here and
    // change touching. The list is local for the same reason: a nested call needs its own.
    std::vector<Pair> ended;
    std::erase_if(touching, [&](const Pair& p) {
        bool mine = p.a.get() == &c || p.b.get() == &c;
        if (mine) ended.push_back(p);
        return mine;
    });
    // Also forgets starts recorded in this step, so that Deliver cannot make a brief contact out
    // of them.
    std::erase_if(begun, [&](const Begun& b) { return b.a.get() == &c || b.b.get() == &c; });
    if (!deliver) return;
    for (auto& p : ended) {
        if (!p.a || !p.b) continue;
        DeliverOne(p, kExit, *p.a, *p.b);
        if (!p.a || !p.b) continue;
        DeliverOne(p, kExit, *p.b, *p.a);
    }
}

// The order of a and b does not matter, as the key is the same. Contacts ended since the last step
// are already gone from the list.
bool PhysicsSystem::AreTouching(const Collider2D& a, const Collider2D& b) const { return FindPair(touching, PairKey(a, b)) != nullptr; }

bool PhysicsSystem::IsTouchingLayers(const Collider2D& c, uint32_t layerMask) const {
    for (auto& p : touching) {
        // Takes whichever end is not c, or null if c is not in the pair. A destroyed partner gives
        // null as well and is skipped.
        const Collider2D* other = p.a.get() == &c ? p.b.get() : p.b.get() == &c ? p.a.get() : nullptr;
        if (!other) continue;
        int layer = other->sceneObject().layer();
        if (layer >= 0 && layer < 32 && (layerMask >> layer & 1u)) return true;
    }
    return false;
}
