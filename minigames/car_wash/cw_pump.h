#pragma once
// The pumping step: the pump follows the finger; a tyre held under its hose ("HoseSprite") is
// pumped up four seconds after the hose first reached it.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class CW_Pump : public Component {
public:
    Ref<SceneObject> LongNeck, ShortNeck;

    void Update() override;
};

class CW_Tyre : public Component {
public:
    static constexpr float kPumpSeconds = 4;

    bool isPumped = false;
    bool inTyre = false;
    bool pumpRunning = false;

    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    Routine PumpRoutine();
};
