#include "minigames/runner/moving_platform.h"

#include "engine/scene_object.h"
#include "engine/time.h"
#include "minigames/runner/level_manager_runner.h"

void MovingPlatform::Update() {
    // A pooled copy shown and moved by its spawner earlier in this frame has had its movement.
    if (movedOnFrame != Time::frameCount) Move();
}

void MovingPlatform::Move() {
    movedOnFrame = Time::frameCount;
    LevelManager_Runner* level = LevelManager_Runner::Find();
    const float speed = level ? level->GameSpeed : 0.0f;
    _movement = Direction * (speed * Time::deltaTime);
    transform().Translate(_movement);
    if (transform().Position().x < xKillPosition) sceneObject().SetActive(false);
}
