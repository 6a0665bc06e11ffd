/*
 * Turns the main camera back to rotation 0 in LateUpdate.
 */
#include "minigames/driving_test/camera_manager.h"

#include "engine/camera.h"
#include "engine/scene_object.h"

void CameraManager::LateUpdate() {
    if (Camera* cam = Camera::main()) cam->transform().SetRotation(0);
}
