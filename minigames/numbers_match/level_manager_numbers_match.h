#pragma once
// The numbers match level: numbered cars scattered over the car park, one bay for each number.
// The bays show plain numbers at the first difficulty and sums from the second. Parking every car
// before the time runs out plays a little finish (the cars bounce, two fanfares) and completes the
// level; each completion opens the next difficulty, up to the slot's last.
#include <vector>

#include "core/level_manager.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class LevelManager_NumbersMatch : public LevelManager {
public:
    std::vector<Prefab> CarTemplates;
    std::vector<Ref<SceneObject>> ObjectiveCars;
    std::vector<Ref<SceneObject>> SpawnAreas;
    std::vector<Ref<SceneObject>> Additions;
    std::vector<SpritePtr> numbers;
    Ref<SceneObject> Numbers;
    bool carsBeenSpawned = false;
    Ref<SceneObject> Background;
    Ref<SceneObject> thisTimer;
    AudioClipPtr CarsCorrect;
    std::vector<Ref<SceneObject>> CarsPlaced;
    std::vector<Ref<SceneObject>> Areas;
    Ref<SceneObject> TutorialGO, TutText1, TutText2, TutText3, TutorialPopup;
    AudioClipPtr Line1, Line2;
    bool newCompleted = false;

    void Start() override;
    void Update() override;
    void CompleteLevel(int stars) override;

    void SpawnNumbers();
    Routine TutorialMode();
    Routine ShowYourTurnText();
    Routine FinishSequence();
    Routine WaitToComplete();

    // A car was parked on its bay.
    void Placed(SceneObject& car);
};
