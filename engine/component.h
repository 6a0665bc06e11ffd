#pragma once
// The base of every behaviour. Each hook is named after the moment the game's text uses.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/routine.h"

class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;

// Bits of Component::TouchHooks(): which touch hooks a component's class overrides.
enum TouchHook : uint8_t {
    kTouchDownHook = 1,
    kTouchDragHook = 2,
    kTouchUpHook = 4,
    kTouchEnterHook = 8,
    kTouchOverHook = 16,
    kTouchExitHook = 32,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool IsCreated() const { return created; }
    bool IsStarted() const { return started; }
    // Destroy() was called on it (or its object); it goes at the end of the frame.
    bool IsDestroyPending() const { return destroyPending; }

    // Lifecycle: created, first becomes active, becomes active / inactive, destroyed.
    virtual void OnCreate() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Ticks: frame, physics step, after the frame's updates.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Application notifications.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Touch on this object's touch area or interface element.
    virtual void OnTouchDown() {}
    virtual void OnTouchDrag() {}
    virtual void OnTouchUp() {}
    virtual void OnTouchEnter() {}
    virtual void OnTouchOver() {}
    virtual void OnTouchExit() {}
    // 2D contacts, delivered after the physics step to every component of both objects.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    // The touch hooks this component's class overrides (TouchHook bits), known from its type when
    // it was added. A touch on a button's label goes to the nearest object that handles touches.
    uint8_t TouchHooks() const { return touchHooks; }

    // Lower runs earlier in Start and in every tick; equal orders follow the scene tree.
    virtual int ExecutionOrder() const { return 0; }

    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string_view routineName, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(std::string_view routineName);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner = nullptr;
    bool enabledFlag = true;
    bool created = false;
    bool started = false;
    bool enableDelivered = false;
    bool destroyPending = false;
    int orderIndex = 0;
    uint8_t touchHooks = 0;
    uint8_t tickHooks = 7;  // TickHook bits (engine/tick_hooks.h)
};
