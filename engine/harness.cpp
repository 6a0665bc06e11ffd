/*
 * Plays a whole game from test code without a window. The constructor puts process-wide state
 * (clock, random seed, input, store, fakes) into a known condition and then builds the world; the
 * verbs feed Input and run frames. Verbs that take a name find a screen point through PointOf and
 * then share the code of the screen verbs. Because that state is process-wide, two harnesses alive
 * at once would overwrite each other's hooks.
 */
#include "engine/harness.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/alloc_counter.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/engine_systems.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/touch_dispatch.h"

Harness::Harness() {
    Time::Reset();
    // A fixed seed makes runs repeatable.
    Random::InitState(20261223);
    Application::isHeadless = true;
    Application::ClearQuitRequest();
    // mkdtemp writes the final name over the X's, so this must be a writable array. If it fails,
    // dataDirectory stays empty and the destructor removes nothing.
    char pattern[] = "/tmp/kp-harness-XXXXXX";
    if (char* dir = mkdtemp(pattern)) dataDirectory = dir;
    Application::SetPersistentDataPath(dataDirectory);
    PreferenceStore::SetActive(&store);
    Analytics::SetActive(&analyticsFake);
    AdsSdk::SetActive(&adsFake);
    LocalNotifications::SetActive(&notificationsFake);
    Application::SetLinkGate({});
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Input::Reset();
    worldPtr = std::make_unique<World>();
    AddEngineSystems(*worldPtr);
}

Harness::~Harness() {
    // The world goes first, while the store and the fakes are still attached for whatever its
    // destruction reaches.
    worldPtr.reset();
    Input::Reset();
    PreferenceStore::SetActive(nullptr);
    Analytics::SetActive(nullptr);
    AdsSdk::SetActive(nullptr);
    LocalNotifications::SetActive(nullptr);
    Application::SetLinkGate({});
    std::error_code ec;
    if (!dataDirectory.empty()) std::filesystem::remove_all(dataDirectory, ec);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) worldPtr->Frame(kFrameMicros);
}

uint64_t Harness::Allocations() { return AllocCounter::Count(); }

bool Harness::CountsAllocations() { return AllocCounter::Counting(); }

void Harness::Advance(float seconds) {
    int64_t target = Time::RealMicros() + Time::ToMicros(seconds);
    while (Time::RealMicros() < target) worldPtr->Frame(kFrameMicros);
}

bool Harness::RunUntil(const std::function<bool()>& predicate, float maxSeconds) {
    int64_t limit = Time::RealMicros() + Time::ToMicros(maxSeconds);
    // The predicate is tested before the first frame and again after the last one, ahead of the
    // time limit.
    while (!predicate()) {
        if (Time::RealMicros() >= limit) return false;
        worldPtr->Frame(kFrameMicros);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The finger

Vector2 Harness::WorldToScreen(Vector2 world) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world);
    Log::Error("Harness: no main camera to place the world point ({}, {})", world.x, world.y);
    return {};
}

bool Harness::PointOf(const std::string& name, Vector2& out) const {
    SceneObject* obj = SceneObject::Find(name);
    if (!obj) {
        Log::Error("Harness: no active object named \"{}\" to touch", name);
        return false;
    }
    if (!ScreenPointOf(*obj, out)) {
        Log::Error("Harness: cannot place \"{}\" on the screen (no rectangle, touch area or camera)", name);
        return false;
    }
    return true;
}

void Harness::PressScreen(Vector2 p) {
    Input::FeedPointer(true, p);
    Step();
}
void Harness::MoveScreen(Vector2 p) {
    // Keeps the pointer up or down as it was, so this is a drag only after a press.
    Input::FeedPointer(Input::PointerHeld(), p);
    Step();
}
void Harness::ReleaseScreen(Vector2 p) {
    Input::FeedPointer(false, p);
    Step();
}
void Harness::Release() { ReleaseScreen(Input::PointerPosition()); }
void Harness::TapScreen(Vector2 p) {
    PressScreen(p);
    ReleaseScreen(p);
}

bool Harness::Press(const std::string& name) {
    Vector2 p;
    if (!PointOf(name, p)) return false;
    PressScreen(p);
    return true;
}

bool Harness::Move(const std::string& name) {
    Vector2 p;
    if (!PointOf(name, p)) return false;
    MoveScreen(p);
    return true;
}

bool Harness::Release(const std::string& name) {
    Vector2 p;
    if (!PointOf(name, p)) return false;
    ReleaseScreen(p);
    return true;
}

bool Harness::Tap(const std::string& name) {
    Vector2 p;
    // The point is found once, before the press, so the release lands there even if the press
    // moves or hides the object.
    if (!PointOf(name, p)) return false;
    TapScreen(p);
    return true;
}

void Harness::DragToScreen(Vector2 target, float seconds) {
    if (!Input::PointerHeld()) PressScreen(Input::PointerPosition());
    Vector2 start = Input::PointerPosition();
    // Rounds down to whole frames: 0.1 s is 100000 / 16667, so 5 frames, each covering a fifth of
    // the way. The last one lands on the target, and the pointer stays held until a release.
    int frames = std::max(1, static_cast<int>(Time::ToMicros(seconds) / kFrameMicros));
    for (int i = 1; i <= frames; ++i) {
        Input::FeedPointer(true, Vector2::Lerp(start, target, static_cast<float>(i) / static_cast<float>(frames)));
        Step();
    }
}

bool Harness::DragTo(const std::string& name, float seconds) {
    Vector2 p;
    if (!PointOf(name, p)) return false;
    DragToScreen(p, seconds);
    return true;
}

void Harness::BackKey() {
    Input::FeedBackKey();
    Step();
}
