/*
 * Turns each co_await in a routine into a record on its promise: the kind of wait, when it began,
 * and the deadline, predicate or child that ends it. Nothing here resumes the coroutine.
 */
#include "engine/routine.h"

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

Routine RoutinePromise::get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }

void RoutinePromise::unhandled_exception() { Log::Error("Routine: an exception escaped a routine; it stops here"); }

// Frame and phase are stored together, so a wait set earlier in the same frame can be told apart;
// without a world the phase is 0.
void RoutinePromise::Mark(WaitKind kind) {
    wait = kind;
    setFrame = Time::frameCount;
    setPhase = World::Exists() ? static_cast<int>(World::Get().Phase()) : 0;
}

RoutinePromise::Suspend RoutinePromise::await_transform(WaitSeconds w) {
    Mark(WaitKind::Seconds);
    until = Time::TimeMicros() + Time::ToMicros(w.seconds);
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(WaitRealSeconds w) {
    Mark(WaitKind::RealSeconds);
    until = Time::RealMicros() + Time::ToMicros(w.seconds);
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(NextFrame) {
    Mark(WaitKind::NextFrame);
    return {};
}
RoutinePromise::Suspend RoutinePromise::await_transform(EndOfFrame) {
    Mark(WaitKind::EndOfFrame);
    if (World::Exists()) World::Get().NoteEndOfFrameWait();
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(WaitUntil w) {
    Mark(WaitKind::Until);
    predicate = std::move(w.predicate);
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(WaitWhile w) {
    Mark(WaitKind::While);
    predicate = std::move(w.predicate);
    return {};
}

RoutinePromise::Suspend RoutinePromise::await_transform(Routine&& r) {
    Mark(WaitKind::Child);
    // Release empties the Routine, so its destructor does not destroy the child frame that this
    // promise now refers to.
    child = r.Release();
    return {};
}
