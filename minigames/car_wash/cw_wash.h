#pragma once
// The washing step: soap spots rubbed with the sponge, the hose that washes each spot's soap off
// when held on it for two seconds, and the puddle that splashes the car dirty again.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

// A soap spot (its object is named "Soap ..."; child 0 is the foam; an animator with "Washoff").
class CW_Soap : public Component {
public:
    static constexpr float kWashOffSeconds = 2;

    bool beenSoaped = false;
    bool WashedOff = false;

    // The finger rubs over the spot.
    void OnTouchEnter() override;
    // The hose reached the spot / left it before the soap was gone.
    void StartWashOff();
    void CancelWashOff();
    SceneObject* Foam() const;

private:
    Routine WashOff();
    RoutineHandle washing;
};

// The hose: dragged by the finger, kept `offset` below it; its trigger washes the spots it meets.
class CW_Hose : public Component {
public:
    float offset = 0.5f;
    Ref<SceneObject> thisSoap;

    void OnTouchDrag() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

class CW_Puddle : public Component {
public:
    void OnTouchDown() override;
};
