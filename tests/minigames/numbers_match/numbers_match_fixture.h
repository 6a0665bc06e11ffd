#pragma once
// The real numbers match scene, driven by the finger through the Harness: a car is pressed where
// it stands, dragged and let go.
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/numbers_match/level_manager_numbers_match.h"
#include "minigames/numbers_match/match_car.h"
#include "minigames/numbers_match/numbers_match_scene.h"
#include "tests/core/level_fixture.h"

struct NumbersFixture : LevelFixture {
    // Steps the first frame, which deals the cars, unless asked not to.
    explicit NumbersFixture(SlotSetup slot = {}, bool start = true)
        : LevelFixture(ActivityId::NumbersMatch, NumbersMatchScene::Build, slot) {
        if (start) h.Step();
    }

    LevelManager_NumbersMatch& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_NumbersMatch>(); }
    std::vector<MatchCar*> Cars() {
        std::vector<MatchCar*> cars;
        for (auto* list : {&level().ObjectiveCars, &level().CarsPlaced})
            for (auto& o : *list)
                if (o) cars.push_back(o->GetComponent<MatchCar>());
        return cars;
    }
    MatchCar& Car(int number) {
        for (MatchCar* c : Cars())
            if (c->carNum == number) return *c;
        throw std::runtime_error("no car " + std::to_string(number));
    }
    SceneObject& Bay(int number) { return *level().Areas[static_cast<size_t>(number - 1)]; }
    using LevelFixture::Where;
    static Vector2 Where(const MatchCar& c) { return Where(c.sceneObject()); }
    static int Order(MatchCar& car, const char* child = nullptr) {
        SceneObject* o = child ? &car.transform().Find(child)->sceneObject() : &car.sceneObject();
        return o->GetComponent<SpriteRenderer>()->sortingOrder;
    }
    // Presses the car, drags it to the point, lets physics see it there and lets go.
    void Drag(MatchCar& car, Vector2 to, bool release = true) {
        h.PressWorld(Where(car));
        h.DragToWorld(to, 0.3f);
        h.Step(2);
        if (release) h.ReleaseWorld(to);
    }
    void Park(int number) { Drag(Car(number), Where(Bay(number))); }
    // Picks up whichever car is on top where each car still to park stands, and parks it.
    void ParkAll() {
        for (int guard = 0; guard < 20 && !level().ObjectiveCars.empty(); ++guard) {
            h.PressWorld(Where(*level().ObjectiveCars.front()));
            MatchCar* held = nullptr;
            for (MatchCar* c : Cars())
                if (Order(*c) == 4) held = c;
            if (!held) return;
            h.DragToWorld(Where(Bay(held->carNum)), 0.3f);
            h.Step(2);
            h.ReleaseWorld(Where(Bay(held->carNum)));
        }
    }
};
