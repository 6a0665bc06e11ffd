#pragma once
// The real car-wash scene, played with the finger through the Harness.
#include <string>

#include "core/core_scenes.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_manager.h"
#include "minigames/car_wash/car_wash_scene.h"
#include "minigames/car_wash/cw_pump.h"
#include "minigames/car_wash/cw_wash.h"
#include "minigames/car_wash/level_manager_car_wash.h"
#include "tests/core/core_fixture.h"
#include "tests/minigames/car_wash/car_wash_touches.h"

struct CarWashFixture : CoreFixture {
    explicit CarWashFixture(bool tutorial = false) {
        SceneCatalogue::Register("Car Wash", CarWashScene::Build);
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        gm().carWashTutorial = tutorial;
        h.LoadScene("Car Wash");
        h.Step(2);
    }
    using Item = LevelManager_CarWash::Item;
    LevelManager_CarWash& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_CarWash>(); }
    static Vector2 At(const std::string& name) { return Vector2(SceneObject::Find(name)->transform.Position()); }
    static bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    CW_Soap& Spot(int i) { return CarWashTouches::Spot(i); }
    void Rub(int first = 1, int last = LevelManager_CarWash::kSoapSpots) { CarWashTouches::Rub(h, first, last); }
    void HoseOn(int spot, float seconds) { CarWashTouches::HoseOn(h, spot, seconds); }
    void WashAll() { CarWashTouches::WashAll(h); }
    void PumpTyres(float hold = CW_Tyre::kPumpSeconds + 0.2f) { CarWashTouches::PumpTyres(h, hold); }
    void TestSirens() { CarWashTouches::TestSirens(h); }
};
    }
    // Picks up the hose (by its spray) and holds it on the spot for `seconds`.
    void HoseOn(int spot, float seconds) {
        if (!Input::PointerHeld()) h.PressWorld(level().Hose->GetComponent<Collider2D>()->bounds().Center());
        h.DragToWorld(FingerForSpray(Vector2(Spot(spot).transform().Position())), 0.05f);
        h.Advance(seconds);
    }
    // Hoses every soaped spot off, two seconds and a little each, and lets go.
    void WashAll() {
        for (int i = 1; i <= LevelManager_CarWash::kSoapSpots; ++i)
            if (Spot(i).sceneObject().activeInHierarchy()) HoseOn(i, CW_Soap::kWashOffSeconds + 0.1f);
        h.Release();
        h.Step(2);
    }
    // The pump, onto each tyre for as long as asked.
    void PumpTyres(float hold = CW_Tyre::kPumpSeconds + 0.2f) {
        ASSERT_TRUE(h.Tap("PumpButton"));
        for (const char* tyre : {"Tyre 1", "Tyre 2"}) {
            h.PressWorld(At(tyre));
            h.Advance(hold);
            h.Release();
        }
        h.Step(2);
    }
    void TestSirens() {
        ASSERT_TRUE(h.Tap("SirenButton"));
        ASSERT_TRUE(h.Tap("LightsButton"));
        ASSERT_TRUE(h.Tap("HornButton"));
        h.Advance(1);
    }
};
