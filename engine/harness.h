#pragma once
// A headless game for tests and automation: the in-memory store, the analytics fake, fixed frame
// time, no window.
#include <functional>
#include <memory>
#include <string>

#include "engine/analytics.h"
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
    const std::string& dataDir() const { return dataDirectory; }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void Advance(float seconds);
    // Steps until the predicate holds; false when it did not within the time given.
    bool RunUntil(const std::function<bool()>& predicate, float maxSeconds);
    bool LoadScene(const std::string& name) { return worldPtr->LoadSceneNow(name); }
    SceneObject* Find(const std::string& name) const { return SceneObject::Find(name); }

private:
    MemoryPreferenceStore store;
    FakeAnalytics analyticsFake;
    std::unique_ptr<World> worldPtr;
    std::string dataDirectory;
};
