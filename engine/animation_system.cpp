#include "engine/animation_system.h"

#include <algorithm>

#include "engine/time.h"
#include "engine/world.h"

AnimatedComponent::AnimatedComponent() {
    if (auto* system = AnimationSystem::Current()) {
        system->Expect(1);
        counted = true;
    }
}

AnimatedComponent::~AnimatedComponent() {
    auto* system = AnimationSystem::Current();
    if (!system) return;
    if (registered) system->Remove(*this);
    if (counted) system->Expect(-1);
}

void AnimatedComponent::OnEnable() {
    if (auto* system = AnimationSystem::Current()) system->Add(*this);
}

void AnimatedComponent::OnDisable() {
    if (auto* system = AnimationSystem::Current()) system->Remove(*this);
}

AnimationSystem* AnimationSystem::Current() { return World::Exists() ? World::Get().GetSystem<AnimationSystem>() : nullptr; }

void AnimationSystem::Expect(int change) {
    if (change < 0) {
        expected -= std::min(expected, static_cast<size_t>(-change));
        return;
    }
    expected += static_cast<size_t>(change);
    if (members.capacity() < expected) members.reserve(std::max(expected, 2 * members.capacity()));
}

void AnimationSystem::Add(AnimatedComponent& component) {
    if (component.registered) return;
    component.registered = true;
    members.push_back(&component);
}

void AnimationSystem::Remove(AnimatedComponent& component) {
    if (!component.registered) return;
    component.registered = false;
    auto it = std::find(members.begin(), members.end(), &component);
    if (it == members.end()) return;
    // While the list is walked its places stay put: the leaver's is emptied, and closed after.
    if (walking) {
        *it = nullptr;
        leftWhileWalking = true;
    } else {
        members.erase(it);
    }
}

void AnimationSystem::Animate() {
    // A key or an event may switch objects on or off while we walk: leavers are skipped, and
    // those that join wait for the next frame.
    walking = true;
    const float dt = Time::deltaTime;
    const size_t n = members.size();
    for (size_t i = 0; i < n; ++i)
        if (AnimatedComponent* c = members[i]) c->Advance(dt);
    walking = false;
    if (leftWhileWalking) std::erase(members, nullptr);
    leftWhileWalking = false;
}
