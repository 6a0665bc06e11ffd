#pragma once
// A minigame's real scene for its tests: the persistent managers, the slot set to the difficulty,
// the unlocked maximum and the tutorial flag a test asks for, the scene built (and, when asked,
// its data broken on purpose before its first frame) and started.
#include <functional>

#include "core/activities.h"
#include "core/core_scenes.h"
#include "engine/scene_manager.h"
#include "tests/core/core_fixture.h"

struct LevelMode {
    int difficulty = 1;
    int curMax = 1;
    bool tutorial = false;
    // Runs on the built scene before its first frame.
    std::function<void()> afterBuild{};
};

template <typename Controller>
struct LevelFixture : CoreFixture {
    LevelFixture(ActivityId id, void (*build)(), const LevelMode& mode) {
        const Activity& activity = Activities::Get(id);
        SceneCatalogue::Register(activity.scene, [build, mode] {
            build();
            if (mode.afterBuild) mode.afterBuild();
        });
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        auto slot = gm().Slot(activity.slot);
        slot.difficulty = mode.difficulty;
        slot.curMax = mode.curMax;
        slot.tutorial = mode.tutorial;
        h.LoadScene(activity.scene);
        h.Step(2);
    }
    Controller& level() { return *SceneObject::Find("Level")->GetComponent<Controller>(); }
};
