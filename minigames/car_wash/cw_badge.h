#pragma once
// A badge button of the badge stage: shows its badge on the car, and only that one.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class CW_Badge : public Component {
public:
    Ref<SceneObject> WorldBadge;

    void SelectBadge();
};
