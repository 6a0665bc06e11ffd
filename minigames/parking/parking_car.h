#pragma once
// The parking side of the finger-driven police car: its looks, the click of a car parked, and
// the bump into a parked car, which sends it back to the entrance.
#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class DT_Car;
class SpriteRenderer;

class Parking_Car : public Component {
public:
    // Where every car comes into the car park, and where a crash sends it back to.
    static constexpr Vector2 kEntrance{0, 3.75f};

    AudioClipPtr CorrectSFX;
    std::vector<SpritePtr> CarSprites;
    int crashCount = 0;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void RandomCarSprite();
    Routine RespawnCar(Ref<SceneObject> hitObject);

    // A finger anywhere on the bay to park in stands for its middle, where a car counts as parked;
    // elsewhere the finger itself.
    static Vector2 Aim(Vector2 finger);
    DT_Car* Car() const;
    // The car's picture, on the first child that draws one.
    SpriteRenderer* Look() const;
};
