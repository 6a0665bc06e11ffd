/*
 * Boots the game into the CCTV level at a chosen difficulty, with or without its tutorial, and
 * gives the tests short ways to act on it. The finger work is passed on to CctvTouches, and
 * level() looks the manager up by name on each call, so it follows a scene loaded later.
 */
#pragma once
// The real CCTV scene, traced and searched with the finger through the Harness.
#include <algorithm>
#include <string>
#include <vector>

#include "core/core_scenes.h"
#include "core/reference_manager.h"
#include "engine/scene_manager.h"
#include "engine/ui/slider.h"
#include "minigames/cctv/cctv_number.h"
#include "minigames/cctv/cctv_objective.h"
#include "minigames/cctv/cctv_scene.h"
#include "minigames/cctv/level_manager_cctv.h"
#include "screens/face_paint/facepaint_creator.h"
#include "tests/core/core_fixture.h"
#include "tests/minigames/cctv/cctv_touches.h"

struct CctvFixture : CoreFixture {
    explicit CctvFixture(int difficulty = 1, bool tutorial = false) {
        SceneCatalogue::Register("Level 6 - CCTV", CctvScene::Build);
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        // Filled in before LoadScene, since the level deals its code and picks tutorial or play
        // from these values.
        gm().Slot(6).difficulty = difficulty;
        gm().Slot(6).tutorial = tutorial;
        h.LoadScene("Level 6 - CCTV");
        h.Step(2);
    }
    LevelManager_CCTV& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_CCTV>(); }
    // A missing object counts as not shown, as does one whose parent is off.
    static bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    CCTV_Number* Current() { return CctvTouches::Current(); }
    std::vector<Vector2> Points(CCTV_Number& n) { return CctvTouches::Points(n); }
    void Trace(const std::vector<Vector2>& points) { CctvTouches::Trace(h, points); }
    void TraceCode() { ASSERT_EQ(CctvTouches::TraceCode(h), level().totalNums); }
    // Waits through the announcement until the camera views are up.
    bool ToTheSearch() { return h.RunUntil(CctvTouches::Searching, 8); }
    int ObjectiveView() { return CctvTouches::ObjectiveView(); }
};
