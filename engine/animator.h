#pragma once
// A state machine of animation clips. Named states each play a clip (or none); bool parameters
// drive transitions between them. Entering a state writes back the starting values of whatever
// other states animate and this one does not, so an empty state ("New State") resets the look.
// Becoming inactive resets the machine: it re-enters the default state and parameters go back to
// their declared values, unless Play picks a state before the next animation step.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/animation_system.h"

class Animator final : public AnimatedComponent {
public:
    struct Transition {
        std::string from = {};  // empty: from any state (but never into the state it is in)
        std::string to = {};
        std::string parameter = {};  // the bool that must equal `value`; empty: no condition
        bool value = true;
        bool atEnd = false;  // also wait until the current state's clip has played through
    };

    float speed = 1;  // playback rate of every state

    // The first state added is the default. A state without a clip holds no animation.
    void AddState(std::string name, AnimationClipPtr clip = nullptr);
    void AddState(std::string name, AnimationClip clip);
    // The state entered at the start and after the machine was inactive (an unknown name logs a
    // warning and keeps the default), so one set of states can start differently on two objects.
    void SetDefaultState(std::string_view state);
    void AddParameter(std::string name, bool value = false);
    // Checked in the order added, any-state ones first; at most one fires per frame. Both states
    // must exist; a transition's parameter is declared if it was not.
    void AddTransition(Transition transition);

    // Enters the state from its start, or does nothing if the machine is already in it.
    void Play(std::string_view state);
    // Enters the state (again) at the given normalised time (0 = its start).
    void Play(std::string_view state, float normalizedTime);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    bool HasState(std::string_view state) const;
    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Time in the current state over its clip's length; loops count (1.5 = half way through the
    // second pass); a non-looping state stays at 1 once played through; a state without a clip
    // answers 1, and 0 before the first state is entered.
    float NormalizedTime() const;

    void Advance(float seconds) override;
    void OnDisable() override;

private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
    };
    struct Parameter {
        std::string name;
        bool value = false;
        bool initial = false;
    };
    struct Binding {
        std::string path;
        AnimatedProperty property;
        AnimatedValue initial;
        bool captured = false;
    };

    struct Link {
        int from = -1;  // -1: any state
        int to = 0;
        int parameter = -1;  // -1: no condition
        bool value = true;
        bool atEnd = false;
    };

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    void Enter(int state, double normalizedTime);
    bool Fires(const Link& link) const;
    double CurrentLength() const;
    void CaptureInitialValues();
    void RestoreUnanimated(const AnimationClip* clip);

    std::vector<State> states;
    std::vector<Parameter> parameters;
    std::vector<Link> links;
    std::vector<Binding> bindings;
    std::vector<std::string> warnedParameters;
    bool bindingsDirty = true;

    int defaultState = 0;
    int current = -1;
    double time = 0;  // seconds in the current state, loops included
    double eventsFrom = -1;
    bool justEntered = false;
    bool resetPending = true;
};
