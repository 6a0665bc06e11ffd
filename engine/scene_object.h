#pragma once
// Scene objects: a name, tag, layer, active flag, a transform in a tree, and components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/tick_hooks.h"
#include "engine/touch_hooks.h"

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}

    Vector3 localPosition;
    float localRotation = 0;  // degrees about z
    Vector3 localScale = Vector3::One();

    SceneObject& sceneObject() const { return *owner; }
    Transform* Parent() const { return parent; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform& GetChild(int index) const { return *children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    // A direct child by exact name, or a path "A/B".
    Transform* Find(std::string_view name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;

    void SetParent(Transform* newParent, bool keepWorldPosition = true);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 LossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 Right() const;
    Vector2 Up() const;
    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

class SceneObject : public Object {
public:
    // Creates an active object at the root or under a parent. Objects are owned by the world.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);
    static SceneObject& Create(std::string name, SceneObject& parent) { return Create(std::move(name), &parent.transform); }
    // The first active object with exactly this name (or tag); constant time.
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

    ~SceneObject() override;

    Transform transform{*this};

    const std::string& name() const { return objectName; }
    void SetName(std::string name);
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return objectTag == tag; }
    int layer() const { return objectLayer; }
    void SetLayer(int layer) { objectLayer = layer; }

    void SetActive(bool active);
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    bool IsPersistent() const { return persistent; }
    bool IsDestroyPending() const { return destroyPending; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    // Creation from a definition with defaults: AddComponent<Rigidbody2D>({.type = BodyType::Dynamic}).
    template <typename T>
    requires requires { typename T::Def; }
    T& AddComponent(const typename T::Def& def) {
        return static_cast<T&>(Attach(std::unique_ptr<Component>(new T(def)), TouchHookMask<T>(), TickHookMask<T>()));
    }
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;
    friend class Transform;
    explicit SceneObject(std::string name) : objectName(std::move(name)) {}
    Component& Attach(std::unique_ptr<Component> component, uint8_t touchHooks = 0, uint8_t tickHooks = kAllTickHooks);

    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool persistent = false;
    bool destroyPending = false;
    bool freeing = false;  // its destruction hooks ran; freed at the end of this destruction pass
    int routineCount = 0;
    uint64_t creationIndex = 0;
    std::vector<std::unique_ptr<Component>> components;
};

template <typename T, typename... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    return static_cast<T&>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...)), TouchHookMask<T>(), TickHookMask<T>()));
}

template <typename T>
T* SceneObject::GetComponent() const {
    for (auto& c : components)
        if (!c->destroyPending)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
        if (!c->destroyPending)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform.Children())
        if (auto* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !hierarchyActive) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : transform.Children())
        for (auto* t : child->sceneObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (auto* c = t->sceneObject().GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

// A template ("prefab"): a named builder that makes an object tree on the root it is given.
struct Prefab {
    std::string name;
    std::function<void(SceneObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// A fresh copy named after the template followed by "(Clone)". Given a position, it is placed there
// in the world; given only a parent, it sits at the parent's origin (local position zero).
SceneObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
SceneObject& Instantiate(const Prefab& prefab, Transform* parent, Vector3 position, float rotation = 0);
SceneObject& Instantiate(const Prefab& prefab, Vector3 position, float rotation = 0);
// Takes effect at the end of the frame (or after a delay in game seconds); children go too.
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component);
inline void Destroy(SceneObject* object) {
    if (object) Destroy(*object);
}
// Survives scene loads; moved to the root.
void MarkPersistent(SceneObject& object);
