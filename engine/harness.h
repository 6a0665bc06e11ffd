#pragma once
// A headless game for tests and automation: the in-memory store, the analytics, advert and
// notification fakes, fixed frame time, no window, no link gate.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads_sdk.h"
#include "engine/analytics.h"
#include "engine/local_notifications.h"
#include "engine/math.h"
#include "engine/preference_store.h"
#include "engine/world.h"

class Harness {
public:
    static constexpr int64_t kFrameMicros = 16667;  // 60 frames a second

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& world() { return *worldPtr; }
    MemoryPreferenceStore& prefs() { return store; }
    FakeAnalytics& analytics() { return analyticsFake; }
    FakeAdsSdk& ads() { return adsFake; }
    FakeLocalNotifications& notifications() { return notificationsFake; }
    const std::string& dataDir() const { return dataDirectory; }

    void Step(int frames = 1);
    // Heap allocations made on this thread so far: the tests and benchmarks count every new
    // (engine/alloc_counter.h); CountsAllocations() is false where they do not (the sanitizer
    // build, which keeps its own allocator).
    static uint64_t Allocations();
    static bool CountsAllocations();
    // Steps whole frames until at least `seconds` of real time have passed.
    void Advance(float seconds);
    // Steps until the predicate holds; false when it did not within the time given.
    bool RunUntil(const std::function<bool()>& predicate, float maxSeconds);
    bool LoadScene(const std::string& name) { return worldPtr->LoadSceneNow(name); }
    SceneObject* Find(const std::string& name) const { return SceneObject::Find(name); }

    // The finger. Each verb feeds the input as the platform would and steps one frame, so its
    // effect is visible when it returns; Tap is a press and a release (two frames). Screen
    // points are pixels from the top left; world points go through the main camera; a name
    // means the centre of that active object's rectangle or touch area (false, logged, when
    // there is no such object).
    void PressScreen(Vector2 screenPoint);
    void MoveScreen(Vector2 screenPoint);
    void ReleaseScreen(Vector2 screenPoint);
    void Release();  // where the pointer is
    void TapScreen(Vector2 screenPoint);
    void PressWorld(Vector2 worldPoint) { PressScreen(WorldToScreen(worldPoint)); }
    void MoveWorld(Vector2 worldPoint) { MoveScreen(WorldToScreen(worldPoint)); }
    void ReleaseWorld(Vector2 worldPoint) { ReleaseScreen(WorldToScreen(worldPoint)); }
    void TapWorld(Vector2 worldPoint) { TapScreen(WorldToScreen(worldPoint)); }
    bool Press(const std::string& name);
    bool Move(const std::string& name);
    bool Release(const std::string& name);
    bool Tap(const std::string& name);
    // Moves the held pointer in a straight line to the target over this many seconds, one
    // frame at a time (at least one frame). Presses first where the pointer is if it is up.
    void DragToScreen(Vector2 screenPoint, float seconds);
    void DragToWorld(Vector2 worldPoint, float seconds) { DragToScreen(WorldToScreen(worldPoint), seconds); }
    bool DragTo(const std::string& name, float seconds);
    // The device back key, seen on the next frame (which this steps).
    void BackKey();

    static Vector2 WorldToScreen(Vector2 worldPoint);

private:
    bool PointOf(const std::string& name, Vector2& out) const;
    MemoryPreferenceStore store;
    FakeAnalytics analyticsFake;
    FakeAdsSdk adsFake;
    FakeLocalNotifications notificationsFake;
    std::unique_ptr<World> worldPtr;
    std::string dataDirectory;
};
