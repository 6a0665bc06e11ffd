#pragma once
// A child's touches on the car-wash scene, worked out from what is on screen: where the spots,
// the hose's spray, the tyres and the buttons are. Shared by the scene's tests and the
// play-through.
#include <gtest/gtest.h>

#include <string>

#include "engine/harness.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "minigames/car_wash/cw_pump.h"
#include "minigames/car_wash/cw_wash.h"
#include "minigames/car_wash/level_manager_car_wash.h"

namespace CarWashTouches {
inline LevelManager_CarWash& Level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_CarWash>(); }
inline CW_Soap& Spot(int i) { return *Level().Stage1Cols[static_cast<size_t>(i - 1)]->GetComponent<CW_Soap>(); }
inline Vector2 Where(const Component& c) { return Vector2(c.transform().Position()); }

// The sponge, then the finger down and through the spots first..last, and up.
inline void Rub(Harness& h, int first = 1, int last = LevelManager_CarWash::kSoapSpots) {
    ASSERT_TRUE(h.Tap("SpongeButton"));
    h.PressWorld(Where(Spot(first)));
    for (int i = first + 1; i <= last; ++i) h.DragToWorld(Where(Spot(i)), 0.05f);
    h.Release();
    h.Step();
}
// Where the finger goes for the hose's spray to sit on a world point.
inline Vector2 FingerForSpray(Vector2 target) {
    SceneObject& hose = *Level().Hose;
    // The spray: the foot of the hose's touch area, under the nozzle.
    const Rect area = hose.GetComponent<Collider2D>()->bounds();
    const Vector2 spray{area.Center().x, area.y + 1.2f};
    const Vector2 hoseAt = Vector2(hose.transform.Position());
    // The hose sits `offset` below the finger.
    return target - (spray - hoseAt) - Vector2{0, -hose.GetComponent<CW_Hose>()->offset};
}
// Picks up the hose by its spray (unless it is held) and holds it on the spot for `seconds`.
inline void HoseOn(Harness& h, int spot, float seconds) {
    if (!Input::PointerHeld()) h.PressWorld(Level().Hose->GetComponent<Collider2D>()->bounds().Center());
    h.DragToWorld(FingerForSpray(Where(Spot(spot))), 0.05f);
    h.Advance(seconds);
}
// Hoses every soaped spot off, two seconds and a little each, and lets go.
inline void WashAll(Harness& h) {
    for (int i = 1; i <= LevelManager_CarWash::kSoapSpots; ++i)
        if (Spot(i).sceneObject().activeInHierarchy()) HoseOn(h, i, CW_Soap::kWashOffSeconds + 0.1f);
    h.Release();
    h.Step(2);
}
// The pump, then the finger held on each tyre for as long as asked.
inline void PumpTyres(Harness& h, float hold = CW_Tyre::kPumpSeconds + 0.2f) {
    ASSERT_TRUE(h.Tap("PumpButton"));
    for (auto* tyre : {&Level().Tyre1, &Level().Tyre2}) {
        h.PressWorld(Where(**tyre));
        h.Advance(hold);
        h.Release();
    }
    h.Step(2);
}
inline void TestSirens(Harness& h) {
    ASSERT_TRUE(h.Tap("SirenButton"));
    ASSERT_TRUE(h.Tap("LightsButton"));
    ASSERT_TRUE(h.Tap("HornButton"));
    h.Advance(1);
}
}  // namespace CarWashTouches
