#pragma once
// One car of the colour lanes: it takes a random colour when it first shows, can be touched only
// at the front of its lane, and once sent drives to the first waypoint of the lane that owns its
// road, where the lane's exit clip takes it away.
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class MatchColour_Lane;
class LevelManager_MatchColour;

// The colour of a car and of a road.
enum Colour { Blue = 0, Pink = 1, Red = 2, Yellow = 3 };
inline constexpr int kColourCount = 4;

class MatchColour_Car : public Component {
public:
    SpritePtr BlueCarSprite, PinkCarSprite, RedCarSprite, YellowCarSprite;
    int carColour = Blue;
    Ref<SceneObject> thisRoad;  // the lane it was spawned in
    int LaneID = 0;
    Ref<MatchColour_Lane> correctLane;
    Ref<SceneObject> firstTarget;
    Vector2 startPos;
    bool isMoving = false;
    AudioClipPtr Clicked, EngineLoop, WrongRoad;

    // Draws the colour and shows its sprite.
    void SetupCar();
    // Sends it off towards firstTarget.
    void MoveCar();
    SpritePtr SpriteFor(int colour) const;

    void Start() override;
    void Update() override;
    void OnTouchDown() override;
    void OnTouchUp() override;

    static LevelManager_MatchColour* Level();

private:
    void Arrive();
    bool arrived = false;
};
