#pragma once
// Timed routines on C++20 coroutines. A routine belongs to the scene object that started it and
// simply never resumes once that object is destroyed or deactivated; its frame is freed then.
// Routine parameters are taken by value: never capture a local by reference, and never make a
// capturing lambda a coroutine (its captures die with the lambda object).
// g++ 12 destroys a capturing predicate written inside the co_await expression twice
// ("co_await WaitUntil{[p] {...}}" frees p's count early): build the wait first,
//   WaitUntil done{[p] { return p->isDone(); }};
//   co_await std::move(done);
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

struct WaitSeconds {
    float seconds;
};  // scaled game time
struct WaitRealSeconds {
    float seconds;
};  // ignores the time scale
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, While, Child };

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    int64_t until = 0;
    int64_t setFrame = 0;
    int setPhase = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<RoutinePromise> child;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Suspend {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitSeconds w);
    Suspend await_transform(WaitRealSeconds w);
    Suspend await_transform(NextFrame);
    Suspend await_transform(EndOfFrame);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    Suspend await_transform(Routine&& r);

private:
    void Mark(WaitKind kind);
};

class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;
    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    Handle handle;
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};
