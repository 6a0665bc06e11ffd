#pragma once
// The parking level: park each police car in the highlighted bay. A progress bar fills with the
// cars parked and passes three star marks, each adding a star a second later; the level ends when
// every car is parked or the time is up, and the stars earned decide the reward. Harder levels
// park more cars and drop a double- or triple-stars pickup at a random moment.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_clip.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class LevelManager_Parking : public LevelManager {
public:
    std::vector<Ref<SceneObject>> ParkingSpaces;
    Ref<SceneObject> ThisParkingSpace;
    Ref<SceneObject> PlayerCar;
    Ref<SceneObject> FirstStarParticles, SecondStarParticles, ThirdStarParticles;
    Ref<SceneObject> StarsCounter;
    Ref<SceneObject> ProgressBar;
    int curScore = 0;
    int maxScore = 3;
    std::vector<Ref<SceneObject>> Numbers;
    Ref<SceneObject> thisTimer;
    Ref<SceneObject> DoubleStars, TripleStars;
    bool AssignedFirstStars = false, AssignedSecondStars = false, AssignedThirdStars = false;
    int starsRewarded = 0;
    bool complete = false, failSound = false;
    Ref<SceneObject> Tutorial, GreenBay1, GreenBay2, BlueCar, NextCar;
    SpritePtr NextSprite;
    AudioClipPtr Audio1, Audio2, Audio3;
    Ref<SceneObject> TutText1, TutText2, TutText3, TutorialPopup;

    // The parking controller of the scene, or nullptr.
    static LevelManager_Parking* Main();

    void Start() override;
    void FixedUpdate() override;
    void CompleteLevel(int stars) override;

    void PickObjective();
    Routine CompletionRoutine();
    Routine AddToStars(int amountToAdd);
    Routine RandomDoubleShowTime();
    Routine RandomTripleShowTime();
    Routine TutorialScript();

private:
    void ApplyDifficulty(int difficulty);
    bool tutorial = false;
    // The bar's fill, kept here so the star marks still count in a scene without the bar.
    float barFill = 0;
};
