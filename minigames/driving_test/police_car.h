#pragma once
// Builds the finger-driven police car both the driving test and the car park use: a real body
// that bumps into things, its picture nose first, exhaust smoke, the crash burst, the "Flicker"
// clip of a car that has just come back, and its two sounds (effects and the engine hum).
#include <string>

#include "engine/math.h"
#include "engine/scene_object.h"

class DT_Car;

namespace PoliceCar {
// The picture is drawn at half its size: 1 x 1.8 units.
constexpr float kScale = 0.5f;
// The body is a little inside the picture, so a touch reads as a touch.
constexpr Vector2 kBodySize{0.9f, 1.7f};

struct Setup {
    std::string name = "Player";
    Vector2 at;
    float rotation = 0;
    std::string look = "vehicles/police_car_top";
    // The driving test's car carries its boost flame as child 0; the parking car its picture.
    bool boostEffectFirst = true;
};

DT_Car& Build(SceneObject& parent, const Setup& setup);
// The child that draws the car.
SceneObject* Picture(SceneObject& car);
}  // namespace PoliceCar
