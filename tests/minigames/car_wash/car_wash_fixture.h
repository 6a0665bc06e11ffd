/*
 * Loads the car-wash scene into a booted game and gives the tests short names for its objects,
 * level state and touches, passing the washing, pumping and siren steps to CarWashTouches.
 */
#pragma once
// The real car-wash scene, played with the finger through the Harness.
#include <string>

#include "core/core_scenes.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/scene_manager.h"
#include "minigames/car_wash/car_wash_scene.h"
#include "tests/core/core_fixture.h"
#include "tests/minigames/car_wash/car_wash_touches.h"

struct CarWashFixture : CoreFixture {
    // Both scenes are registered and the tutorial flag is set before the load, so that the level
    // starts in the chosen mode.
    explicit CarWashFixture(bool tutorial = false) {
        SceneCatalogue::Register("Car Wash", CarWashScene::Build);
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        gm().carWashTutorial = tutorial;
        h.LoadScene("Car Wash");
        h.Step(2);
    }
    using Item = LevelManager_CarWash::Item;
    LevelManager_CarWash& level() { return CarWashTouches::Level(); }
    static Vector2 At(const std::string& name) { return Vector2(SceneObject::Find(name)->transform.Position()); }
    static bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    CW_Soap& Spot(int i) { return CarWashTouches::Spot(i); }
    void Rub(int first = 1, int last = LevelManager_CarWash::kSoapSpots) { CarWashTouches::Rub(h, first, last); }
    void HoseOn(int spot, float seconds) { CarWashTouches::HoseOn(h, spot, seconds); }
    void WashAll() { CarWashTouches::WashAll(h); }
    // The default holds 0.2 seconds beyond the pumping time, so the tyre is done before the finger
    // lifts.
    void PumpTyres(float hold = CW_Tyre::kPumpSeconds + 0.2f) { CarWashTouches::PumpTyres(h, hold); }
    void TestSirens() { CarWashTouches::TestSirens(h); }
};
