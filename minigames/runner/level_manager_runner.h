#pragma once
// The chase: the officer runs after the robber over a town or a harbour for as long as the
// difficulty says, jumping and dashing past what is in the way. One number, GameSpeed, moves the
// whole course; the controller sets it from the difficulty, stops new obstacles near the end,
// lets the robber trip in the last seconds, eases the course to a stop and completes the level.
// The first run plays a scripted tutorial instead.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_source.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MovingPlatform;

class LevelManager_Runner : public LevelManager {
public:
    // World units a second, before each mover's own factor; the scene's value is the tutorial's.
    float GameSpeed = 3;
    bool isFinished = false;
    Ref<SceneObject> DashButton, JumpButton;
    Ref<SceneObject> trippedUI;  // the try-again screen the character's crash fills
    std::vector<Ref<SceneObject>> Themes;
    Ref<SceneObject> character;
    Ref<SceneObject> Criminal, CriminalChildAnim;
    Ref<MovingPlatform> Plat1, Plat2, Plat3, Plat4;
    Ref<SceneObject> Tutorial, TutorialCharacter;
    Ref<SceneObject> thisTimer;  // a slider: how far the chase has come
    bool beganCompletion = false;
    int rand = 0;
    bool finished = false;
    AudioClipPtr Audio1, Audio2;
    Ref<SceneObject> TutText1, TutText2, TutText3;
    Ref<SceneObject> TutorialPopup;

    // The controller on the object named "Level", which every mover asks for the speed.
    static LevelManager_Runner* Find();

    void Start() override;
    void Update() override;

private:
    Routine ShowYourTurnText();
    Routine TutorialProcess();
    void FinishLevel();
    Routine WaitToComplete();
    // The theme being played, or nullptr.
    SceneObject* Theme() const;
    bool inTutorial = false;
    bool lastStretch = false;  // obstacles and gaps have stopped for the end of the run
};
