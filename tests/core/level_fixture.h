#pragma once
// A minigame's real scene on the small core game, its slot set as a test asks, with what its
// tests read: the play log, places in the world, whether an object shows.
#include <string>
#include <vector>

#include "core/activities.h"
#include "core/core_scenes.h"
#include "engine/audio_system.h"
#include "engine/scene_manager.h"
#include "tests/core/core_fixture.h"

struct LevelFixture : CoreFixture {
    struct SlotSetup {
        int difficulty = 1;
        bool tutorial = false;
        int curMax = 1;
    };
    // Loads the scene (the activity's own unless named: slot 1 has a second board); its pieces
    // start on the first frame the test steps.
    LevelFixture(ActivityId id, void (*build)(), SlotSetup slot, const char* scene = nullptr) {
        const Activity& activity = Activities::Get(id);
        if (!scene) scene = activity.scene;
        SceneCatalogue::Register(scene, build);
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        SlotFields fields = gm().Slot(activity.slot);
        fields.difficulty = slot.difficulty;
        fields.curMax = slot.curMax;
        fields.tutorial = slot.tutorial;
        h.LoadScene(scene);
    }

    static Vector2 Where(const SceneObject& o) {
        Vector3 p = o.transform.Position();
        return {p.x, p.y};
    }
    static bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
};
