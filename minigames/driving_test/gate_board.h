#pragma once
// The row of numbered gate badges at the top of the screen: a tick on each gate passed, and the
// next one to drive into gently pulsing, so a child who cannot count yet sees what is left.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class LevelManager_DrivingTest;

class GateBoard : public Component {
public:
    Ref<LevelManager_DrivingTest> level;
    std::vector<Ref<SceneObject>> badges, ticks;

    void Update() override;
};
