#pragma once
// A numbered car of the numbers match: the finger drags it about the car park (never off the
// screen), and letting it go over the bay of its own number parks it there with a tick and a horn.
// Anywhere else it stays where it was let go, to be dragged again.
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

class LevelManager_NumbersMatch;

class MatchCar : public Component {
public:
    int carNum = 0;  // 1-based; bay carNum - 1 is its own
    bool canBeMoved = true;
    AudioClipPtr Horn, Correct;
    Ref<AudioSource> EngineAS;

    // Shows entry thisNum of the level's number pictures on the car.
    void RandomNumber(int thisNum);
    // Sorting orders of the body, "Number" and "Tick".
    void SetDrawOrder(int body, int number, int tick);

    void OnTouchDown() override;
    void OnTouchDrag() override;
    void OnTouchUp() override;

    static LevelManager_NumbersMatch* Level();
    // The box the finger may drag a car within, in world units.
    static constexpr float kHalfWidth = 8, kHalfHeight = 5;

private:
    void Park(SceneObject& area);
};
