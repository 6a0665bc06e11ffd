#pragma once
// The driving test: drive the police car through the numbered obstacles in order, then over the
// finish line. Crashes and speed stars are counted for the achievements; a double-stars pickup
// doubles the three stars of a pass. The first visit plays a short demonstration instead.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_clip.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class LevelManager_DrivingTest : public LevelManager {
public:
    Ref<SceneObject> player;
    std::vector<Ref<SceneObject>> Obstacles;
    int curScore = 0;
    int scoreToComplete = 0;
    // The tutorial's lines; the fourth speaks its last caption.
    AudioClipPtr DrivingTest1, DrivingTest2, DrivingTest3, DrivingTest4;
    Ref<SceneObject> TutText1, TutText2, TutText3, TutorialPopup, Tutorial;

    void Start() override;
    void Update() override;
    void CompleteLevel(int StarsRewarded) override;

    void AddScore();
    Routine WaitForCompletion();
    Routine TutorialScript();
};
