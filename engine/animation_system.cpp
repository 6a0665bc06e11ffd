#include "engine/animation_system.h"

#include <algorithm>

#include "engine/time.h"
#include "engine/world.h"

AnimatedComponent::~AnimatedComponent() {
    if (!registered) return;
    if (auto* system = AnimationSystem::Current()) system->Remove(*this);
}

void AnimatedComponent::OnEnable() {
    if (auto* system = AnimationSystem::Current()) system->Add(*this);
}

void AnimatedComponent::OnDisable() {
    if (auto* system = AnimationSystem::Current()) system->Remove(*this);
}

AnimationSystem* AnimationSystem::Current() { return World::Exists() ? World::Get().GetSystem<AnimationSystem>() : nullptr; }

void AnimationSystem::Add(AnimatedComponent& component) {
    if (component.registered) return;
    component.registered = true;
    members.push_back(&component);
}

void AnimationSystem::Remove(AnimatedComponent& component) {
    if (!component.registered) return;
    component.registered = false;
    members.erase(std::remove(members.begin(), members.end(), &component), members.end());
}

void AnimationSystem::Animate() {
    // A key or an event may switch objects on or off, which changes the members while we walk.
    // Nothing is freed before the end of the frame, so the copy stays valid; leavers are skipped.
    walking = members;
    const float dt = Time::deltaTime;
    for (auto* c : walking)
        if (c->registered) c->Advance(dt);
}
