#pragma once
// The colour lanes level: deals the cars to the lanes in turn, draws the trail from the touched
// front car to the road under the finger, sends a car whose road has its colour, counts the
// matched cars, and completes once every car has left; a tutorial shows a hand doing it. Its
// countdown runs twice a frame (the base's frame operation and Timer both count it down), so the
// clock falls twice as fast as real time.
#include <vector>

#include "core/level_manager.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MatchColour_Lane;
class MatchColour_Road;

class LevelManager_MatchColour : public LevelManager {
public:
    Prefab CarTemplate;
    int CarsToSpawn = 4, OverallCars = 4;
    Ref<SceneObject> CarsToMatch;
    Ref<SceneObject> selectedCar;
    Ref<SceneObject> currentTrail;
    Ref<SceneObject> curHighlightedRoad;
    Prefab PinkRoad, BlueRoad, RedRoad, YellowRoad;
    Prefab RealRoad;
    Ref<SceneObject> mainRoad;
    std::vector<Ref<SceneObject>> MainRoads;
    Ref<SceneObject> endPointTest;
    Ref<SceneObject> thisTimer;
    std::vector<Ref<SceneObject>> Lanes;
    std::vector<Ref<SceneObject>> Cars;
    Ref<SceneObject> CarCount;
    bool noWrongSelections = true;
    float angle = 0;
    Ref<SceneObject> TutorialCar, TutorialHand, TutorialMask, Tutorial;
    std::vector<Ref<SceneObject>> Gameplay;
    Ref<SceneObject> TutText1, TutText2, TutText3, TutorialPopup;
    AudioClipPtr Line1, Line2;
    bool failSound = false, newComplete = false, complete = false;

    // Cars and time by difficulty; other difficulties keep the scene's.
    struct Deal {
        int cars;
        float seconds;
    };
    static bool DealFor(int difficulty, Deal& out);

    void Start() override;
    void Update() override;
    void Timer() override;
    void CompleteLevel(int stars) override;

    void DrawTrail(Vector2 startPos, Vector2 EndPoint);
    void CheckForSpawns();
    void SpawnNewCar(SceneObject& Lane);
    void AssignSelectedCar(SceneObject& go);
    void UnAssignSelectedCar();
    void CorrectRoad(SceneObject& curCar, SceneObject& curLane, Vector2 StartPoint, Vector2 EndPoint);
    // Touch release on the car that was touched.
    void ReleaseCar(SceneObject& car);

    Routine ShowYourTurnText();
    Routine WaitToComplete();
    Routine TutorialProcess();

private:
    const Prefab* TrailTemplate(int colour) const;
    int shownMatched = -1, shownOverall = -1;
};
