#pragma once
// Keeps the main camera level: whatever turned it during the frame, it draws the world upright.
#include "engine/component.h"

class CameraManager : public Component {
public:
    void LateUpdate() override;
};
