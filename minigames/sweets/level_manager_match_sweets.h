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

    // The level's start order: the scene's ReferenceManager (order 0, which makes the progress
    // singleton in a first scene), then this controller, the sweets, the board, the markers.
    // In the unlimited mode the controller hides the objectives zone before any marker starts,
    // so no sweet is marked and the run lasts until the child leaves; in the tutorial it hides
    // the board before the sweets start.
    static constexpr int kStartOrder = 10;
    int ExecutionOrder() const override { return kStartOrder; }
    void Start() override;
    void Update() override;
    void CompleteLevel(int stars) override;

    Routine ShowYourTurnText();
    Routine TutorialProcess();
    Routine WaitToComplete();
    void TimerFinished();
    void CompleteThisLevel();

    MatchSweets_Manager* Board() const;

private:
    void Dialogue(float wait, const AudioClipPtr& line);
    bool endOfTimerStarted = false;
};
