#include "minigames/parking/parking_car.h"

#include "core/widgets.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/parking/level_manager_parking.h"

DT_Car* Parking_Car::Car() const { return GetComponent<DT_Car>(); }

// A child's finger on the green bay is near enough: the car drives on to the bay's middle and
// parks, rather than stopping under a finger a little off it, outside the window that counts.
void Parking_Car::Start() {
    if (DT_Car* car = Car()) car->aimFor = &Aim;
}

Vector2 Parking_Car::Aim(Vector2 finger) {
    LevelManager_Parking* level = LevelManager_Parking::Main();
    SceneObject* bay = level ? level->ThisParkingSpace.get() : nullptr;
    auto* area = bay ? bay->GetComponent<Collider2D>() : nullptr;
    if (!area || !area->enabled() || !area->OverlapPoint(finger)) return finger;
    return bay->transform.Position();
}

SpriteRenderer* Parking_Car::Look() const {
    for (auto* child : transform().Children())
        if (auto* sprite = child->sceneObject().GetComponentInChildren<SpriteRenderer>(true)) return sprite;
    return nullptr;
}

void Parking_Car::RandomCarSprite() {
    if (CarSprites.empty()) return;
    if (SpriteRenderer* look = Look())
        look->sprite = CarSprites[static_cast<size_t>(Random::Range(0, static_cast<int>(CarSprites.size())))];
}

void Parking_Car::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.sceneObject || !collision.sceneObject->CompareTag("ParkingCollision")) return;
    DT_Car* car = Car();
    if (!car || car->isRespawning) return;
    Widgets::Show(car->crashFX.get(), true);
    StartRoutine(RespawnCar(collision.sceneObject));
    Widgets::Show(car->CrashPopup.get(), true);
}

Routine Parking_Car::RespawnCar(Ref<SceneObject> /*hitObject*/) {
    crashCount += 1;
    DT_Car* car = Car();
    if (!car) co_return;
    car->canMove = false;
    car->movementPossible = false;
    car->isRespawning = true;
    co_await WaitSeconds{1};
    if ((car = Car())) {
        Widgets::Show(car->crashFX.get(), false);
        car->PlaceAt(kEntrance, 0);
        Widgets::Show(car->CrashPopup.get(), false);
        // Back at the entrance, the next press drives it.
        car->isRespawning = false;
    }
    if (transform().ChildCount() > 0) Clips::Play(&transform().GetChild(0).sceneObject(), "Flicker");
    co_await WaitSeconds{1};
    co_await NextFrame{};
}
