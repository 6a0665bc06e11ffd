/*
 * Lets one bay be either occupied or the bay to park in, with AssignACar and AssignAsObjective
 * switching its trigger, highlight, parked car and name. While the player's car is inside an open
 * bay, OnTriggerStay2D waits for it to reach the middle, then counts it and leaves its picture
 * behind as the parked car. From there the run goes on through RespawnCar, which has the level
 * pick the next bay, or ends in the level's CompletionRoutine.
 */
#include "minigames/parking/parking_parking_space.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/parking/level_manager_parking.h"
#include "minigames/parking/parking_car.h"

namespace {
// Prefers a level above the bay in the scene tree and falls back on the one the scene registers;
// may still be null.
LevelManager_Parking* Controller(const Component& c) {
    if (auto* level = c.GetComponentInParent<LevelManager_Parking>()) return level;
    return LevelManager_Parking::Main();
}
}  // namespace

SceneObject* Parking_ParkingSpace::Child(int index) const {
    return transform().ChildCount() > index ? &transform().GetChild(index).sceneObject() : nullptr;
}

void Parking_ParkingSpace::AssignACar() {
    // With its trigger off the bay cannot count a car. The parked car's own collider is separate
    // and is not touched here.
    if (auto* trigger = GetComponent<Collider2D>()) trigger->SetEnabled(false);
    Widgets::Show(Child(0), false);
    if (SceneObject* parked = Child(1); parked && !PossibleCars.empty()) {
        if (auto* sprite = parked->GetComponentInChildren<SpriteRenderer>(true))
            sprite->sprite = PossibleCars[static_cast<size_t>(Random::Range(0, static_cast<int>(PossibleCars.size())))];
    }
    sceneObject().SetName("Collision");
}

void Parking_ParkingSpace::AssignAsObjective() {
    if (auto* trigger = GetComponent<Collider2D>()) trigger->SetEnabled(true);
    Widgets::Show(Child(0), true);
    Widgets::Show(Child(1), false);
    sceneObject().SetName("Objective");
}

// Runs for as long as the car overlaps the trigger, not just on entry, because a car touches the
// bay's edge well before its middle is close enough.
void Parking_ParkingSpace::OnTriggerStay2D(Collider2D& other) {
    SceneObject& car = other.sceneObject();
    if (car.name() != "PlayerCar" || !car.activeInHierarchy()) return;
    Vector3 at = car.transform.Position(), bay = transform().Position();
    if (!(std::abs(at.x - bay.x) < kToleranceX && std::abs(at.y - bay.y) < kToleranceY)) return;
    auto* parking = car.GetComponent<Parking_Car>();
    auto* driver = car.GetComponent<DT_Car>();
    LevelManager_Parking* level = Controller(*this);
    // Once time is up the run is being scored: a car rolling into the middle then does not count.
    if (!parking || !driver || !level || level->complete) return;

    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), parking->CorrectSFX);
    driver->canMove = false;
    driver->movementPossible = false;
    Widgets::Show(Child(0), false);
    if (SceneObject* parked = Child(1)) {
        parked->SetActive(true);
        // The picture must be copied before the player's car loses it further down.
        SpriteRenderer* look = parking->Look();
        if (auto* sprite = parked->GetComponentInChildren<SpriteRenderer>(true); sprite && look) sprite->sprite = look->sprite;
    }
    // Parked: this bay now holds a car, as the bays named for it do, and takes no more.
    if (auto* trigger = GetComponent<Collider2D>()) trigger->SetEnabled(false);
    sceneObject().SetName("Collision");
    level->curScore += 1;
    // With maxScore 3, the first two cars lead to RespawnCar and the third ends the run.
    if (level->curScore < level->maxScore) {
        if (SpriteRenderer* look = parking->Look()) look->sprite = nullptr;
        RespawnCar();
    } else {
        car.SetActive(false);
        // Started on the level, since the routine is the level's own and has to outlast this bay's
        // part in the run.
        level->StartRoutine(level->CompletionRoutine());
    }
}

void Parking_ParkingSpace::RespawnCar() {
    LevelManager_Parking* level = Controller(*this);
    SceneObject* car = level && level->PlayerCar ? level->PlayerCar.get() : nullptr;
    if (!car) return;
    if (auto* driver = car->GetComponent<DT_Car>()) {
        // Keeps the heading the car parked with, unlike a crash, which sets it to 0.
        driver->PlaceAt(Parking_Car::kEntrance, car->transform.Rotation());
        driver->canMove = false;
        driver->movementPossible = false;
    }
    if (auto* parking = car->GetComponent<Parking_Car>()) parking->RandomCarSprite();
    // The bay just filled left the level's list when it was picked, so it cannot be chosen again.
    level->PickObjective();
}
