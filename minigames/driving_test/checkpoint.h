#pragma once
// A line across the course: once the car passes it, a crash brings the car back here, and the
// barrier behind it closes the road the car came along.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Checkpoint : public Component {
public:
    Ref<SceneObject> BlockadeToEnable;
};
