#pragma once
// Step 7 of the frame: every active, enabled clip player and animator moves on by the frame's
// scaled time (engine/frame.h). Components join while they are active and enabled.
#include <vector>

#include "engine/component.h"
#include "engine/engine_system.h"

class AnimatedComponent : public Component {
public:
    AnimatedComponent();
    ~AnimatedComponent() override;
    // Moves the animation on by `seconds` of scaled time and applies it to the object.
    virtual void Advance(float seconds) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    bool registered = false;
    bool counted = false;  // made while a world ran, so its system holds room for it
};

class AnimationSystem : public EngineSystem {
public:
    // The running world's system, or null when none is registered.
    static AnimationSystem* Current();

    void Animate() override;
    void Add(AnimatedComponent& component);
    void Remove(AnimatedComponent& component);
    int Count() const { return static_cast<int>(members.size()); }

private:
    friend class AnimatedComponent;
    // Room for every animated component there is, active or not, made when it is: a pooled
    // object switched on in play then joins without growing the list.
    void Expect(int change);

    std::vector<AnimatedComponent*> members;
    size_t expected = 0;
    bool walking = false;
    bool leftWhileWalking = false;
};
