/*
 * Keeps a component's stored settings and a Box2D body in agreement, where the body exists from
 * CreateBody until DestroyBody and the settings outlive it. A setter with a stored value records
 * it in def and hands it on if there is a body, so one made later starts with the same values.
 * Changes that Box2D forbids during its step ask Locked first, and Refused turns away values the
 * engine cannot bound. Whatever makes Box2D recompute mass from fixtures is followed by
 * UpdateMass, which puts the configured mass back.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/scene_object.h"

namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        default: return b2_dynamicBody;
    }
}

// Box2D forbids changing bodies during its step; nothing of ours runs there, but fail safe.
bool Locked(const char* what) {
    // Without a system no step can be running, so the answer is false.
    auto* sys = PhysicsSystem::Active();
    if (sys && sys->IsStepping()) {
        Log::Error("Rigidbody2D: {} during a physics step is ignored", what);
        return true;
    }
    return false;
}
}  // namespace

// Fixture pointers are dropped before DestroyBody frees the fixtures they point to. Contacts end
// with delivery off, so no handler gets called while this component is being destroyed.
Rigidbody2D::~Rigidbody2D() {
    auto* sys = PhysicsSystem::Active();
    for (auto* c : colliders) {
        c->fixtures.clear();
        c->attached = nullptr;
        if (sys) sys->EndContactsOf(*c, false);
    }
    colliders.clear();
    if (sys && body) sys->world().DestroyBody(body);
    body = nullptr;
    if (sys) sys->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::OnDestroy() {
    DestroyBody();
    // Colliders that stay behind become static (or join a body further up).
    auto left = colliders;
    // Emptied before the loop, which walks the copy, so whatever Build does to the attachments
    // cannot disturb the iteration.
    colliders.clear();
    for (auto* c : left) {
        c->attached = nullptr;
        c->Build();
    }
}

void Rigidbody2D::CreateBody() {
    auto* sys = PhysicsSystem::Active();
    if (!sys || body || Locked("creating a body")) return;
    b2BodyDef bd;
    Vector2 p = transform().Position();
    float r = transform().Rotation();
    if (!PhysicsSystem::SanePose(p, r)) {
        Log::Error("Rigidbody2D: \"{}\" is at ({}, {}), rotation {}; its body starts at the origin", sceneObject().name(), p.x, p.y, r);
        p = {};
        r = 0;
    }
    bd.type = ToB2(def.type);
    bd.position = {p.x, p.y};
    bd.angle = r * kDegToRad;
    bd.gravityScale = def.gravityScale;
    bd.linearDamping = def.linearDrag;
    bd.angularDamping = def.angularDrag;
    bd.fixedRotation = def.freezeRotation;
    bd.bullet = def.continuous;
    bd.enabled = def.simulated;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // A velocity set while there was no body is used once and then cleared, so a body made again
    // later starts at rest unless SetVelocity was called in between.
    bd.linearVelocity = {pendingVelocity.x, pendingVelocity.y};
    pendingVelocity = {};
    body = sys->world().CreateBody(&bd);
    // Records the pose the body really got, which is the origin when the Transform's was refused.
    syncedPosition = p;
    syncedRotation = r;
    sys->AddBody(*this);
    RebuildColliders();
}

void Rigidbody2D::DestroyBody() {
    auto* sys = PhysicsSystem::Active();
    if (!sys || !body || Locked("removing a body")) return;
    // The fixtures go with the body; the colliders stay attached and return when it does.
    for (auto* c : colliders) c->fixtures.clear();
    // The body is gone and the pointer null before any exit is delivered, because handlers run
    // game code that may call back into this component. The loop below walks a copy for the same
    // reason.
    sys->world().DestroyBody(body);
    body = nullptr;
    sys->RemoveBody(*this);
    auto list = colliders;
    for (auto* c : list) sys->EndContactsOf(*c, true);
}

// Also finds colliders under a nested Rigidbody2D, and the parent test leaves those to that nearer
// body. Mass comes last, since adding fixtures makes Box2D work it out again from their densities.
void Rigidbody2D::RebuildColliders() {
    for (auto* c : sceneObject().GetComponentsInChildren<Collider2D>())
        if (c->wanted && c->GetComponentInParent<Rigidbody2D>() == this) c->Build();
    UpdateMass();
}

void Rigidbody2D::UpdateMass() {
    if (!body || def.type != BodyType::Dynamic || Locked("changing mass")) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // The floor covers a Def built with zero or negative mass, which does not pass through the
    // check in SetMass.
    float want = std::max(def.mass, 1e-4f);
    // Box2D leaves a body without fixtures massless, and so deaf to gravity; a body whose
    // colliders are all switched off keeps its mass and falls on.
    if (md.mass <= 0) {
        md = b2MassData{.mass = want, .center = {0, 0}, .I = 0};
        body->SetMassData(&md);
        return;
    }
    // Box2D gives inertia about the body's origin, so the part due to the centre's offset is taken
    // out, the rest scaled with the mass, and the offset part added for the new mass. With mass 2,
    // centre (1, 0) and I 3, the inertia about the centre is 1; wanting mass 4 gives 1 * 2 + 4 * 1
    // = 6.
    float cc = b2Dot(md.center, md.center);
    float centreInertia = md.I - md.mass * cc;
    md.I = centreInertia * (want / md.mass) + want * cc;
    md.mass = want;
    body->SetMassData(&md);
}

bool Rigidbody2D::Live() const { return body && body->IsEnabled(); }

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == def.type) return;
    if (body && Locked("changing the body type")) return;
    def.type = type;
    if (!body) return;
    body->SetType(ToB2(type));
    // SetType resets the mass from the fixtures. For a type other than Dynamic this call does
    // nothing.
    UpdateMass();
}

// Reads zero while there is no body, even with a velocity waiting in pendingVelocity.
Vector2 Rigidbody2D::velocity() const {
    if (!body) return {};
    b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

namespace {
// True means the value was logged and the caller must return with nothing changed. Single numbers
// are passed as x with y at 0.
bool Refused(const Rigidbody2D& rb, const char* what, Vector2 v) {
    if (PhysicsSystem::SaneVector(v)) return false;
    Log::Error("Rigidbody2D: {} ({}, {}) on \"{}\" refused", what, v.x, v.y, rb.sceneObject().name());
    return true;
}
}  // namespace

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (Refused(*this, "velocity", v)) return;
    if (!body) pendingVelocity = v;
    else body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body ? body->GetAngularVelocity() * kRadToDeg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refused(*this, "angular velocity", {degreesPerSecond, 0})) return;
    if (body) body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (Refused(*this, "gravity scale", {scale, 0})) return;
    def.gravityScale = scale;
    if (body) body->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float m) {
    // Written as a negated comparison so that NaN is caught too; m <= 0 would be false for it.
    if (!(m > 0) || !std::isfinite(m)) {
        Log::Warning("Rigidbody2D: mass {} on \"{}\" is not positive; kept {}", m, sceneObject().name(), def.mass);
        return;
    }
    def.mass = m;
    UpdateMass();
}

void Rigidbody2D::SetDrag(float linear, float angular) {
    def.linearDrag = linear;
    def.angularDrag = angular;
    if (body) {
        body->SetLinearDamping(linear);
        body->SetAngularDamping(angular);
    }
}

// The position freezes are only recorded here; the rotation freeze goes on to the body when it
// changes.
void Rigidbody2D::SetConstraints(bool freezeX, bool freezeY, bool freezeRot) {
    def.freezePositionX = freezeX;
    def.freezePositionY = freezeY;
    if (freezeRot != def.freezeRotation) {
        def.freezeRotation = freezeRot;
        if (body && !Locked("freezing rotation")) {
            body->SetFixedRotation(freezeRot);
            UpdateMass();
        }
    }
}

// The body stays in the world but disabled, so switching back on needs no rebuild. Contacts end
// after that, with exits delivered at once, over a copy that handlers cannot disturb.
void Rigidbody2D::SetSimulated(bool on) {
    if (on == def.simulated) return;
    if (body && Locked("switching simulation")) return;
    def.simulated = on;
    if (!body) return;
    body->SetEnabled(on);
    if (on) return;
    auto* sys = PhysicsSystem::Active();
    auto list = colliders;
    for (auto* c : list) sys->EndContactsOf(*c, true);
}

// A static or missing body has no movement to spread over a step, so the Transform is set directly
// and keeps its z. Otherwise the target is stored for the step, and a later call before then
// replaces it.
void Rigidbody2D::MovePosition(Vector2 worldPosition) {
    if (Refused(*this, "move to", worldPosition)) return;
    if (def.type == BodyType::Static || !body) {
        transform().SetPosition({worldPosition.x, worldPosition.y, transform().Position().z});
        return;
    }
    moveTarget = worldPosition;
    hasMove = true;
}

void Rigidbody2D::MoveRotation(float worldDegrees) {
    if (Refused(*this, "rotation", {worldDegrees, 0})) return;
    if (def.type == BodyType::Static || !body) {
        transform().SetRotation(worldDegrees);
        return;
    }
    moveRotationTarget = worldDegrees;
    hasMoveRotation = true;
}

// An impulse changes velocity at once, while a force acts over the next step: on mass 2, an
// impulse of 6 adds 3, and a force of 6 over 0.02 s adds 0.06. Both act at the centre of mass, so
// they cause no spin, and the true argument wakes a sleeping body.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (Refused(*this, "force", force)) return;
    if (!body || def.type != BodyType::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (Refused(*this, "torque", {torque, 0})) return;
    if (!body || def.type != BodyType::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body->ApplyAngularImpulse(torque, true);
    else body->ApplyTorque(torque, true);
}

Vector2 Rigidbody2D::position() const {
    if (!body) return transform().Position();
    b2Vec2 p = body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body ? body->GetAngle() * kRadToDeg : transform().Rotation(); }

bool Rigidbody2D::IsTouching(const Collider2D& other) const {
    return std::any_of(colliders.begin(), colliders.end(), [&](Collider2D* c) { return c->IsTouching(other); });
}
