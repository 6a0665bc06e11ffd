// The routine scheduler of World: start, resume when a wait ends, stop with the owner.
#include <algorithm>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {
bool WaitOver(const RoutinePromise& p, bool endOfFramePass) {
    const int64_t frame = Time::frameCount;
    if (endOfFramePass) {
        return p.wait == WaitKind::EndOfFrame && (frame > p.setFrame || p.setPhase < static_cast<int>(FramePhase::EndOfFrame));
    }
    if (frame <= p.setFrame) return false;  // never resume in the frame that set the wait
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::Seconds: return Time::TimeMicros() >= p.until;
        case WaitKind::RealSeconds: return Time::RealMicros() >= p.until;
        case WaitKind::NextFrame: return true;
        case WaitKind::EndOfFrame: return false;
        case WaitKind::Until: return !p.predicate || p.predicate();
        case WaitKind::While: return !p.predicate || !p.predicate();
        case WaitKind::Child: return false;
    }
    return false;
}
}  // namespace

RoutineHandle World::StartRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.owner->hierarchyActive || owner.destroyPending) {
        // Starting a routine on an inactive object does nothing, as the game expects.
        Log::Warning("StartRoutine: \"{}\" is inactive; the routine does not run", owner.owner->name());
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId++;
    entry->name = std::move(name);
    entry->owner = Ref<SceneObject>(owner.owner);
    entry->starter = Ref<Component>(&owner);
    entry->ownerRaw = owner.owner;
    entry->starterRaw = &owner;
    entry->stack.push_back(routine.Release());
    owner.owner->routineCount++;
    RoutineEntry& ref = *entry;
    routines.push_back(std::move(entry));
    // A routine runs at once up to its first wait.
    Drive(ref);
    return RoutineHandle{ref.id};
}

void World::Drive(RoutineEntry& entry) {
    entry.running = true;
    bool resumeTop = true;
    bool done = false;
    while (!entry.stopped) {
        auto top = entry.stack.back();
        if (resumeTop) {
            top.promise().wait = WaitKind::None;
            top.resume();
            resumeTop = false;
            continue;
        }
        if (top.done()) {
            top.destroy();
            entry.stack.pop_back();
            if (entry.stack.empty()) {
                done = true;
                break;
            }
            entry.stack.back().promise().child = {};
            resumeTop = true;
            continue;
        }
        auto& p = top.promise();
        if (p.wait == WaitKind::Child) {
            // Run the awaited routine at once; the parent resumes when it ends (at once for an
            // empty one, which would otherwise wait forever).
            if (p.child) entry.stack.push_back(p.child);
            resumeTop = true;
            continue;
        }
        break;  // waiting
    }
    entry.running = false;
    if (entry.stopped || done) FreeRoutine(entry);
}

void World::FreeRoutine(RoutineEntry& entry) {
    if (entry.finished) return;
    // A routine that stops itself is freed once its resume returns.
    if (entry.running) {
        entry.stopped = true;
        return;
    }
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
    if (entry.owner) entry.owner->routineCount--;
    entry.stack.clear();
    entry.finished = true;
    entry.stopped = true;
    routinesFinished = true;
}

void World::RunRoutines(bool endOfFramePass) {
    if (endOfFramePass) {
        if (!endOfFrameDue) return;
        endOfFrameDue = false;
    }
    // Routines started during this pass already ran up to their first wait.
    const size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines[i];
        if (e.finished || e.stopped || e.stack.empty()) continue;
        const RoutinePromise& p = e.stack.back().promise();
        // Destruction and deactivation stop routines at once; this is the backstop, checked before
        // a predicate runs and otherwise only when the routine is due.
        bool predicate = p.wait == WaitKind::Until || p.wait == WaitKind::While;
        if (!predicate && !WaitOver(p, endOfFramePass)) continue;
        if (!e.owner || !e.owner->hierarchyActive || !e.starter) {
            FreeRoutine(e);
            continue;
        }
        if (predicate) {
            // A predicate may stop its own routine (deactivating the object, say): the frame that
            // holds the predicate is freed only once the call has returned.
            e.running = true;
            const bool over = WaitOver(p, endOfFramePass);
            e.running = false;
            if (e.stopped) {
                FreeRoutine(e);
                continue;
            }
            if (!over) continue;
        }
        Drive(e);
    }
    CompactRoutines();
}

void World::CompactRoutines() {
    if (!routinesFinished) return;
    routinesFinished = false;
    std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished && !e->running; });
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : routines)
        if (e->id == handle.id && !e->finished) FreeRoutine(*e);
}

void World::StopRoutine(const SceneObject& owner, std::string_view name) {
    for (auto& e : routines)
        if (e->ownerRaw == &owner && e->name == name && !e->finished) FreeRoutine(*e);
}

void World::StopAllRoutines(const Component& owner) {
    for (auto& e : routines)
        if (e->starterRaw == &owner && !e->finished) FreeRoutine(*e);
}

void World::StopRoutinesOf(const SceneObject& object) {
    if (object.routineCount <= 0) return;
    for (auto& e : routines)
        if (e->ownerRaw == &object && !e->finished) FreeRoutine(*e);
}

int World::RoutineCount() const {
    return static_cast<int>(std::count_if(routines.begin(), routines.end(), [](auto& e) { return !e->finished; }));
}
