#pragma once
// The sweets level: a timed run whose objective markers name the sweets to pop, a scripted
// tutorial that ends on the shuffle button, and an unlimited mode with a running score. On a win
// the board is cleared row by row from the top, then the level completes and unlocks the next
// difficulty.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_source.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MatchSweet;
class MatchSweets_Manager;
class Button;

class LevelManager_MatchSweets : public LevelManager {
public:
    std::vector<Ref<SceneObject>> overallGameComponents;
    Ref<Button> ShuffleButton;
    Ref<SceneObject> TutorialGO;
    Ref<SceneObject> TutorialFinger;
    Ref<SceneObject> TutText1, TutText2, TutText3;
    bool ShowSpeechBubble = false;
    AudioClipPtr Line0, Line1, Line2, Line3, Line4;
    Ref<SceneObject> tutObjectives;
    Ref<SceneObject> TutPopup;
    Ref<SceneObject> ObjectivesZone;
    Ref<SceneObject> ScoreCount, HighScoreCount;
    Ref<SceneObject> TimerGO;
    std::vector<Ref<MatchSweet>> sweeties1, sweeties2, sweeties3, sweeties4, sweeties5;

    // Starts as every level controller does (StartOrder): after the scene's ReferenceManager,
    // before the sweets, the board and the markers. So in the unlimited mode it hides the
    // objectives zone before any marker starts, and no sweet is marked: the run lasts until the
    // child leaves; in the tutorial it hides the board before the sweets start.
    void Start() override;
    void Update() override;
    void CompleteLevel(int stars) override;
    // Leaving the unlimited mode by home keeps its score as the high score.
    void OnLeaveLevel() override;

    Routine ShowYourTurnText();
    Routine TutorialProcess();
    Routine WaitToComplete();
    void TimerFinished();
    void CompleteThisLevel();

    MatchSweets_Manager* Board() const;

private:
    bool endOfTimerStarted = false;
};
