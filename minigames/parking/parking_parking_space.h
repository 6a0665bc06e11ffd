#pragma once
// One bay of the car park: the bay to park in (named "Objective", its trigger live, its green
// highlight shown) or a bay holding a parked car (named "Collision"). A police car stopped close
// enough to the middle of the objective bay is parked: it stays there as a parked car and the
// next car comes in at the entrance.
#include <vector>

#include "engine/component.h"
#include "engine/sprite.h"

class Parking_ParkingSpace : public Component {
public:
    // How close to the bay's middle the car must be, across and along the bay.
    static constexpr float kToleranceX = 0.3f;
    static constexpr float kToleranceY = 0.2f;

    std::vector<SpritePtr> PossibleCars;

    void AssignACar();
    void AssignAsObjective();
    void OnTriggerStay2D(Collider2D& other) override;
    void RespawnCar();

private:
    SceneObject* Child(int index) const;
};
