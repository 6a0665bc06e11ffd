#pragma once
// The sweets board ("GameBoard"): the chain being dragged, popping it when the finger lifts, mega
// sweets and their row clears, the objective check, the shuffle button with its hint hand and, in
// the unlimited mode, the running score and the high score.
#include <vector>

#include "core/start_order.h"
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MatchSweet;
class MatchSweet_Objective;
class LevelManager_MatchSweets;
class Button;
class Text;

class MatchSweets_Manager : public Component {
public:
    bool SelectionMode = false;
    std::vector<Ref<MatchSweet>> AllSweets;
    std::vector<Ref<MatchSweet>> Selection;
    int ObjectivesThisGame = 0;
    std::vector<Ref<MatchSweet_Objective>> Objectives;
    int lerpEndScore = 0;
    int score = 0;
    int thisScoreToAdd = 0;
    Ref<Button> ShuffleButton;
    AudioClipPtr ShuffleSound;
    Ref<SceneObject> ShuffleHand;
    Ref<Text> scoreText;

    // After the sweets (which pick their colours) and before the markers (which read
    // ObjectivesThisGame and copy the sweets' colours when they start).
    int ExecutionOrder() const override { return StartOrder::kBoard; }
    void Start() override;
    void Update() override;

    Routine ConfirmSelection();
    void OnResetBoard();
    void RemoveControls();
    // Takes the finger away for good, leaving the sweets as they are (the win and its clearing).
    void LockControls();
    bool DoesSelectionContainMegaSweet() const;
    Routine RepeatedCheckForObjectivesFinished();
    Routine ShuffleBttnDelay();
    Routine ShuffleBttnWiggle();

    bool InSelection(const MatchSweet& sweet) const;
    int IndexInSelection(const MatchSweet& sweet) const;
    MatchSweet* LastSelected() const;
    // Drops the chain without popping it: nothing is selected any more.
    void DropSelection();
    LevelManager_MatchSweets* Level() const;
    // The level plays its tutorial (the board is hidden and no chain is made).
    bool InTutorial() const;

private:
    void RestartHint();
    void ScoreFrame();
    void ControlGate();
    Routine PopInOrder(float stepSeconds);
    bool controlsRemoved = false;
};
