#pragma once
// The CCTV minigame. Part 1: unlock the cameras by tracing a code of different digits, one at a
// time, on the drawing pad. Part 2: the missing character hides among people on five camera
// views; the slider switches views, and tapping the character before the time runs out wins.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_source.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class Slider;

class LevelManager_CCTV : public LevelManager {
public:
    int totalNums = 4;
    std::vector<Ref<SceneObject>> PossibleNumbers, PossibleNumberBackgrounds;
    std::vector<Ref<SceneObject>> ThisCode;
    Ref<SceneObject> Fingerprint;
    std::vector<Ref<SceneObject>> PossibleCharacters;
    SpritePtr ObjectiveSprite;
    Ref<::Slider> Slider;  // the camera selector, 0 to 4
    AudioClipPtr CorrectNumber, FoundDog;
    Ref<SceneObject> thisTimer;
    Ref<SceneObject> Camera1, Camera2, Camera3, Camera4, Camera5;
    std::vector<Ref<SceneObject>> Part1;
    Ref<SceneObject> MissingCharacter;
    std::vector<Ref<SceneObject>> Part2, Part2Ending;
    bool part1Complete = false;
    Ref<SceneObject> InGameUI1, InGameUI2;
    Ref<SceneObject> TutorialSection, TutorialHand, Number, SecondScreen, TutText1, TutText2, TutText3, TutorialPopup;
    AudioClipPtr Line1, Line2;

    LevelManager_CCTV() {
        useTimer = true;
        ShowCompletionScreen = true;
    }

    // Digits in the code for a difficulty; other values keep the scene's count.
    static int DigitsFor(int difficulty, int sceneValue);
    // The camera view a slider value shows (0 to 4): the value truncated.
    static int ViewFor(float sliderValue);
    static LevelManager_CCTV* Of(const Component& piece);

    void Start() override;
    void Update() override;
    void CompleteLevel(int stars) override;

    // The background of a digit shape: the one at the shape's place in PossibleNumbers.
    SceneObject* BackgroundOf(const Ref<SceneObject>& shape) const;
    void PickCode();
    void SpawnNextNumber();
    void InitCompleteLevel();
    void RandomiseCharacters();

private:
    Routine SwapParts();
    Routine CompletionWait();
    Routine TutorialProcess();
    void Dialogue(float wait, const AudioClipPtr& line);
    bool tutorialMode = false;
};
