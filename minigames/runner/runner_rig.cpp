/*
 * Each frame matches the runners' animation to the course speed and lifts the robber over gaps
 * with a small hop of his own, without a physics body.
 */
#include "minigames/runner/runner_rig.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/math.h"
#include "engine/physics/physics2d.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "minigames/runner/level_manager_runner.h"

void RunnerPace::Update() {
    auto* animator = GetComponent<Animator>();
    if (!animator) return;
    LevelManager_Runner* level = LevelManager_Runner::Find();
    const float speed = level ? std::abs(level->GameSpeed) : 0.0f;
    // The absolute speed also counts a backward slide as moving.
    animator->SetBool("Moving", speed > 0.5f);
    // Speed 7.5 plays the run at its normal rate; 3 is held at 0.7 and 20 at 1.8.
    animator->speed = animator->IsInState(runState) ? Mathf::Clamp(speed / 7.5f, 0.7f, 1.8f) : 1.0f;
}

void CriminalHop::Update() {
    const Vector3 at = transform().Position();
    // Taking the hop's height off again keeps the ray at floor level while he is airborne.
    const float soles = at.y - height - feet;
    // Only the ground ahead counts: the floor the robber stands on.
    const bool groundAhead = static_cast<bool>(Physics2D::Raycast({at.x + lookAhead, soles + 0.5f}, Vector2::Down(), 1.0f, groundLayer));
    if (height <= 0 && !groundAhead) rise = hopSpeed;
    if (height > 0 || rise > 0) {
        // From 7 up against 24 down, a hop peaks near 1.0 and lasts about 0.58 s.
        rise -= gravity * Time::deltaTime;
        height = std::max(0.0f, height + rise * Time::deltaTime);
        if (height <= 0) rise = 0;
    }
    transform().localPosition.y = height;
}
