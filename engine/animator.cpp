/*
 * Runs a state machine whose states each play an animation clip. Names become vector indices when
 * a transition is added, so its states must be added first. Each Advance enters the default state
 * if a reset is pending, takes at most one transition, moves the time on, applies the clip and
 * then fires its events. Play and transitions both go through Enter, which puts back the
 * properties the new clip leaves alone.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"

namespace {
const std::string kEmpty;
// Float frame times add up a hair short of the length; count that as the end.
constexpr double kEndTolerance = 1e-5;
}  // namespace

void Animator::AddState(std::string name, AnimationClip clip) {
    AddState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)));
}

// A repeated name is refused and the first clip stays. The tracks of a new state are not read
// here, only marked for the next Enter.
void Animator::AddState(std::string name, AnimationClipPtr clip) {
    if (FindState(name) >= 0) {
        Log::Warning("Animator: \"{}\" already has a state \"{}\"", sceneObject().name(), name);
        return;
    }
    states.push_back({std::move(name), std::move(clip)});
    bindingsDirty = true;
}

void Animator::SetDefaultState(std::string_view state) {
    int i = FindState(state);
    if (i < 0) {
        Log::Warning("Animator: no state \"{}\" on \"{}\" to start in", state, sceneObject().name());
        return;
    }
    defaultState = i;
}

void Animator::AddParameter(std::string name, bool value) {
    if (int i = FindParameter(name); i >= 0) {
        parameters[static_cast<size_t>(i)].value = parameters[static_cast<size_t>(i)].initial = value;
        return;
    }
    parameters.push_back({std::move(name), value, value});
}

void Animator::AddTransition(Transition t) {
    Link link;
    link.from = t.from.empty() ? -1 : FindState(t.from);
    link.to = FindState(t.to);
    if ((!t.from.empty() && link.from < 0) || link.to < 0) {
        Log::Warning("Animator: \"{}\" has no state \"{}\" for a transition", sceneObject().name(), link.to < 0 ? t.to : t.from);
        return;
    }
    if (t.parameter.empty() && !t.atEnd) {
        Log::Warning("Animator: transition to \"{}\" on \"{}\" has no condition", t.to, sceneObject().name());
        return;
    }
    if (!t.parameter.empty()) {
        // Only an unknown name is declared: AddParameter on a known one would set its value and
        // its initial value to false.
        if (FindParameter(t.parameter) < 0) AddParameter(t.parameter);
        link.parameter = FindParameter(t.parameter);
    }
    link.value = t.value;
    link.atEnd = t.atEnd;
    links.push_back(link);
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Play(std::string_view state) {
    int i = FindState(state);
    if (i < 0) {
        Log::Warning("Animator: no state \"{}\" on \"{}\"", state, sceneObject().name());
        return;
    }
    // Asking every frame for the state it is in must not hold it at its first frame.
    if (!resetPending && i == current) return;
    Enter(i, 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int i = FindState(state);
    if (i < 0) {
        Log::Warning("Animator: no state \"{}\" on \"{}\"", state, sceneObject().name());
        return;
    }
    Enter(i, std::max(0.0f, normalizedTime));
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = FindParameter(name);
    if (i < 0) {
        // Once per name: the game sets some parameters every frame.
        if (std::find(warnedParameters.begin(), warnedParameters.end(), name) == warnedParameters.end()) {
            warnedParameters.emplace_back(name);
            Log::Warning("Animator: no parameter \"{}\" on \"{}\"", name, sceneObject().name());
        }
        return;
    }
    parameters[static_cast<size_t>(i)].value = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = FindParameter(name);
    return i >= 0 && parameters[static_cast<size_t>(i)].value;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) >= 0; }

// Before the first Enter this names the default state, the one due to be entered. Do not keep the
// reference across an AddState, which may move the vector.
const std::string& Animator::CurrentState() const {
    if (current < 0) return states.empty() ? kEmpty : states[static_cast<size_t>(defaultState)].name;
    return states[static_cast<size_t>(current)].name;
}

double Animator::CurrentLength() const {
    if (current < 0) return 0;
    const auto& clip = states[static_cast<size_t>(current)].clip;
    return clip ? clip->Length() : 0;
}

// A missing clip or zero length answers 1, so an atEnd transition out of such a state is ready at
// once.
float Animator::NormalizedTime() const {
    if (current < 0) return 0;
    double length = CurrentLength();
    if (length <= 0) return 1;
    return static_cast<float>(time / length);
}

void Animator::Enter(int state, double normalizedTime) {
    if (bindingsDirty) CaptureInitialValues();
    current = state;
    const AnimationClip* clip = states[static_cast<size_t>(state)].clip.get();
    RestoreUnanimated(clip);
    double length = CurrentLength();
    time = normalizedTime * length;
    // FireEvents leaves out its lower bound, so -1 lets events at 0 fire on a start from the
    // beginning. A later start counts from its place within the pass: 1.5 on a 2 second clip gives
    // time 3 and eventsFrom 1. The 1e-9 keeps fmod from a zero divisor.
    eventsFrom = normalizedTime > 0 ? std::fmod(time, std::max(length, 1e-9)) : -1;
    justEntered = true;
    resetPending = false;
}

// Remembers, once, the starting value of every property some state animates.
void Animator::CaptureInitialValues() {
    for (auto& state : states) {
        if (!state.clip) continue;
        for (auto& track : state.clip->Tracks()) {
            bool known = std::any_of(bindings.begin(), bindings.end(),
                                     [&](const Binding& b) { return b.path == track.path && b.property == track.property; });
            if (!known) bindings.push_back({track.path, track.property, {}, false});
        }
    }
    bool missing = false;
    for (auto& b : bindings) {
        // Each value is read once; reading it again after a clip ran would take an animated value
        // for the starting one.
        if (b.captured) continue;
        SceneObject* target = AnimationClip::ResolveTarget(sceneObject(), b.path);
        b.captured = target && AnimationClip::Read(*target, b.property, b.initial);
        missing = missing || !b.captured;
    }
    // A target created later is picked up on a later state change.
    bindingsDirty = missing;
}

// A null clip animates nothing, so every captured property goes back. Paths are resolved afresh
// because bindings keep no object pointer, and a target that is not found is passed over.
void Animator::RestoreUnanimated(const AnimationClip* clip) {
    for (auto& b : bindings) {
        if (!b.captured) continue;
        bool animated = clip && std::any_of(clip->Tracks().begin(), clip->Tracks().end(),
                                            [&](const AnimationTrack& t) { return t.path == b.path && t.property == b.property; });
        if (animated) continue;
        if (SceneObject* target = AnimationClip::ResolveTarget(sceneObject(), b.path)) AnimationClip::Write(*target, b.property, b.initial);
    }
}

bool Animator::Fires(const Link& link) const {
    if (link.from >= 0 && link.from != current) return false;
    // Without this, an any-state link whose parameter stays true would re-enter its target at each
    // step and hold it at the first frame.
    if (link.from < 0 && link.to == current) return false;
    if (link.atEnd && NormalizedTime() < 1 - kEndTolerance) return false;
    if (link.parameter >= 0 && parameters[static_cast<size_t>(link.parameter)].value != link.value) return false;
    return true;
}

// No state is entered here: current keeps its old value until the next Enter. Parameters set after
// this call, while still inactive, are kept.
void Animator::OnDisable() {
    AnimatedComponent::OnDisable();
    for (auto& p : parameters) p.value = p.initial;
    resetPending = true;
}

void Animator::Advance(float seconds) {
    if (states.empty()) return;
    // Transitions are checked right after this, so a default state whose condition already holds
    // is left in the same step, before its clip is applied.
    if (resetPending) Enter(defaultState, 0);

    // Any-state transitions take precedence, as they are checked first.
    const Link* fired = nullptr;
    for (int pass = 0; pass < 2 && !fired; ++pass)
        for (auto& link : links)
            if ((link.from < 0) == (pass == 0) && Fires(link)) {
                fired = &link;
                break;
            }
    if (fired) Enter(fired->to, 0);

    // Hold the clip: an event may rebuild this machine.
    AnimationClipPtr clip = states[static_cast<size_t>(current)].clip;
    // The first step after an entry shows the entry time itself, so the clip's first frame is not
    // skipped. A negative speed counts as 0: the clip stands still and does not run backwards.
    if (!justEntered) time += static_cast<double>(seconds) * std::max(0.0f, speed);
    justEntered = false;
    if (!clip) return;

    const double length = clip->Length();
    double sample = time;
    bool wrapped = false;
    if (clip->loop && length > 0) {
        // With a length of 2, going from 1.9 to 2.1 gives sample 0.1, below eventsFrom, so the
        // clip has wrapped. Events in (1.9, 2] fire first, then, with from set to -1, those from 0
        // up to 0.1.
        sample = std::fmod(time, length);
        wrapped = eventsFrom >= 0 && sample < eventsFrom;
    } else if (time >= length - kEndTolerance) {
        // Pinned to the end, so NormalizedTime stays at 1 and in later steps eventsFrom equals
        // sample, which fires no event again.
        time = sample = length;
    }
    double from = eventsFrom;
    // Stored before any callback runs: an event that calls Play sets its own eventsFrom, which
    // must not be overwritten afterwards.
    eventsFrom = sample;

    SceneObject& root = sceneObject();
    clip->Apply(root, static_cast<float>(sample));
    if (wrapped) {
        clip->FireEvents(root, static_cast<float>(from), static_cast<float>(length));
        from = -1;
    }
    clip->FireEvents(root, static_cast<float>(from), static_cast<float>(sample));
}
