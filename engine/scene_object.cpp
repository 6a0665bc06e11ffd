/*
 * Holds the transform maths, the parent and child links, and the calls through which objects and
 * components report changes. World placement is not cached: reads climb the parent chain, and
 * world setters convert back to local values. The setters for name, tag, active and enabled state
 * return early when nothing changes; otherwise they store the new value before notifying World, so
 * it finds the object already in its new state. Creation, routines and destruction are forwarded
 * to World.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <cmath>

#include "engine/assert.h"
#include "engine/log.h"
#include "engine/world.h"

// ---------------------------------------------------------------------------------------------
// Transform: a 2D affine of position, rotation about z and scale, composed up the parent chain.

namespace {
// Scales, then rotates, then translates; z skips the rotation. With position (10, 0), rotation 90
// and scale 2, local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vector3 Apply(const Transform& t, Vector3 local) {
    float rad = t.localRotation * kDegToRad;
    float c = std::cos(rad), s = std::sin(rad);
    float x = local.x * t.localScale.x, y = local.y * t.localScale.y;
    return {t.localPosition.x + c * x - s * y, t.localPosition.y + s * x + c * y, t.localPosition.z + local.z * t.localScale.z};
}

// Undoes Apply in reverse order: (10, 2) from the example there loses the position to give (0, 2),
// turns back to (2, 0), and is divided to (1, 0).
Vector3 Unapply(const Transform& t, Vector3 parentSpace) {
    float rad = -t.localRotation * kDegToRad;
    float c = std::cos(rad), s = std::sin(rad);
    float dx = parentSpace.x - t.localPosition.x, dy = parentSpace.y - t.localPosition.y;
    float x = c * dx - s * dy, y = s * dx + c * dy;
    // A scale of nearly zero has no inverse, so a tiny positive divisor keeps the division from
    // being by zero; the result can be very large.
    auto safe = [](float v) { return std::abs(v) < 1e-9f ? 1e-9f : v; };
    return {x / safe(t.localScale.x), y / safe(t.localScale.y), (parentSpace.z - t.localPosition.z) / safe(t.localScale.z)};
}
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Apply(*this, local);
    return parent ? parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The outermost ancestor has to be undone first, so the recursion runs before this transform's
    // own step.
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return Unapply(*this, inParent);
}

// Starts from the parent because an object's own rotation and scale do not move its origin.
Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) { localPosition = parent ? parent->InverseTransformPoint(world) : world; }

// A plain sum in degrees that is not wrapped: 270 under a parent at 180 reads 450.
float Transform::Rotation() const { return localRotation + (parent ? parent->Rotation() : 0.0f); }

void Transform::SetRotation(float worldDegrees) { localRotation = worldDegrees - (parent ? parent->Rotation() : 0.0f); }

// Multiplies axis by axis and ignores rotation, so a turned child under an unevenly scaled parent
// gets an approximation.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    if (parent) {
        Vector3 p = parent->LossyScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

Vector2 Transform::Right() const {
    float r = Rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}
Vector2 Transform::Up() const {
    float r = Rotation() * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* child : children)
        if (child->owner->name() == head) {
            if (slash == std::string_view::npos) return child;
            // Siblings may share a name: if the first "A" has no "B" below it, the search for
            // "A/B" goes on to the next "A".
            if (auto* found = child->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    auto& s = parent->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after this child has been taken out: moving A to 1 in [A, B, C] gives
// [B, A, C]. Out-of-range values are clamped, and a root is left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& s = parent->children;
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    if (World::Exists()) World::Get().MarkOrderDirty();
}

void Transform::SetAsLastSibling() {
    // The full count is one past the last place once this child is removed; the clamp brings it
    // back to the end.
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()));
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPosition) {
    if (newParent == parent) return;
    // IsChildOf also counts the transform itself, so this refuses parenting to itself as well as
    // to a descendant. A loop would make the climbs up the parent chain endless.
    const bool loop = newParent && newParent->IsChildOf(*this);
    ENGINE_ASSERT(!loop, "an object cannot become a child of its own descendant");
    if (loop) return;
    // World values are derived through the current parent, so they must be read before the links
    // change.
    Vector3 worldPos = Position();
    float worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    Transform* old = parent;
    if (old) old->children.erase(std::remove(old->children.begin(), old->children.end(), this), old->children.end());
    parent = newParent;
    if (parent) parent->children.push_back(this);
    // Without this step the local values stay as they are, and the object takes up the same
    // placement relative to its new parent.
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent) {
            Vector3 ps = parent->LossyScale();
            // World scale 6 under a parent scale of 3 gives local 2. Where the parent's scale is
            // nearly zero, the world value is kept instead of dividing.
            auto div = [](float a, float b) { return std::abs(b) < 1e-9f ? a : a / b; };
            localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            localScale = worldScale;
        }
    }
    if (parent) owner->persistent = false;
    // Comes last, once links and local values are settled; the old parent is passed because the
    // transform no longer holds it.
    World::Get().OnParentChanged(*owner, old);
}

// ---------------------------------------------------------------------------------------------
// SceneObject

SceneObject& SceneObject::Create(std::string name, Transform* parent) { return World::Get().CreateObject(std::move(name), parent); }
SceneObject* SceneObject::Find(std::string_view name) { return World::Get().FindByName(name); }
SceneObject* SceneObject::FindWithTag(std::string_view tag) { return World::Get().FindByTag(tag); }
std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) { return World::Get().FindAllByTag(tag); }

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
    if (name == objectName) return;
    // The old name is saved for World, since by the time of the call the object answers to the new
    // one.
    std::string old = std::move(objectName);
    objectName = std::move(name);
    World::Get().OnNameChanged(*this, old);
}

void SceneObject::SetTag(std::string tag) {
    if (tag == objectTag) return;
    std::string old = std::move(objectTag);
    objectTag = std::move(tag);
    World::Get().OnTagChanged(*this, old);
}

// Changes just the object's own flag; activeInHierarchy is a separate field that this method does
// not write.
void SceneObject::SetActive(bool active) {
    if (active == selfActive) return;
    selfActive = active;
    World::Get().OnActiveChanged(*this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, uint8_t touchHooks, uint8_t tickHooks) {
    // The reference is taken before the unique_ptr is moved from. It stays valid when the vector
    // grows, because the component itself lives on the heap.
    Component& c = *component;
    c.owner = this;
    c.touchHooks = touchHooks;
    c.tickHooks = tickHooks;
    components.push_back(std::move(component));
    // Owner and hook masks must be set by now: transform() and name() on a component go through
    // its owner.
    World::Get().OnComponentAttached(c);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Component

Transform& Component::transform() const { return owner->transform; }
const std::string& Component::name() const { return owner->name(); }

void Component::SetEnabled(bool on) {
    if (on == enabledFlag) return;
    enabledFlag = on;
    World::Get().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabledFlag && owner->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(*this, {}, std::move(routine)); }
RoutineHandle Component::StartRoutine(std::string_view routineName, Routine routine) {
    return World::Get().StartRoutine(*this, std::string(routineName), std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { World::Get().StopRoutine(handle); }
// Stopping by name passes the whole object, while StopAllRoutines passes this component.
void Component::StopRoutine(std::string_view routineName) { World::Get().StopRoutine(*owner, routineName); }
void Component::StopAllRoutines() { World::Get().StopAllRoutines(*this); }

// ---------------------------------------------------------------------------------------------
// Templates and destruction

namespace {
// Shared by the Instantiate overloads; a null position means the root's local placement is left as
// created and the rotation is ignored. Creation and building both run between BeginConstruction
// and EndConstruction, so each Begin needs its End.
SceneObject& Build(const Prefab& prefab, Transform* parent, const Vector3* position, float rotation) {
    World& world = World::Get();
    world.BeginConstruction();
    SceneObject& root = world.CreateObject(prefab.name + "(Clone)", parent);
    // Placed before the builder runs, so children and world positions set there are worked out
    // from the final spot. The position is in world space even under a parent: (5, 0) beneath an
    // unrotated, unscaled parent at (2, 0) is stored as local (3, 0).
    if (position) {
        root.transform.SetPosition(*position);
        root.transform.SetRotation(rotation);
    }
    if (prefab.build) prefab.build(root);
    else Log::Error("Instantiate: the template \"{}\" has no builder", prefab.name);
    world.EndConstruction();
    return root;
}
}  // namespace

SceneObject& Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, 0); }
SceneObject& Instantiate(const Prefab& prefab, Transform* parent, Vector3 position, float rotation) {
    return Build(prefab, parent, &position, rotation);
}
SceneObject& Instantiate(const Prefab& prefab, Vector3 position, float rotation) { return Build(prefab, nullptr, &position, rotation); }

void Destroy(SceneObject& object, float delaySeconds) { World::Get().DestroyLater(object, delaySeconds); }
void Destroy(Component& component) { World::Get().DestroyLater(component); }
void MarkPersistent(SceneObject& object) { World::Get().MarkPersistent(object); }
