#pragma once
// The level controller base every minigame derives from: the countdown with its ticking,
// hurry-up and out-of-time voices; the win, lose and your-turn captions; the try-again screen;
// the well-done screen with the star award and the rank bar; the win counters; continue.
#include <string>

#include "core/activities.h"
#include "core/game_manager.h"
#include "core/start_order.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

// Stars a completion earns: as many as the difficulty for 5, else the number asked for; tripled
// and doubled by the bonus flags.
int StarAward(int StarsRewarded, int Difficulty, bool isDoubleStars, bool isTripleStars);

// Which star icons the well-done screen shows for a completion.
struct StarIcons {
    enum class Kind { None, Plain, Double, Triple };
    Kind kind = Kind::None;
    int count = 0;
    bool single() const { return kind == Kind::Plain && count == 1; }
};
StarIcons StarIconsFor(int StarsRewarded, int Difficulty, bool isDoubleStars, bool isTripleStars);

class LevelManager : public Component {
public:
    // The minigame slot this level plays (1 to 11; 0 for an activity without one), set by
    // SceneKit::BeginLevel from the activity table.
    int slot = 0;
    int Difficulty = 1;  // 4 counts as hard wherever hard is tested
    bool useTimer = true;
    float currentTime = 0;
    float OverallTime = 60;
    bool TimerCompletesMinigame = false;
    Ref<SceneObject> WinText, LoseText, YourTurnText;
    bool ShowCompletionScreen = true;
    bool completed = false;
    bool isDoubleStars = false, isTripleStars = false;
    AudioClipPtr CompletedSFX, FailSFX, TimerTicking;
    bool hurrySound = false, tickInitiated = false, timeRanOut = false, timesound2 = false;
    bool analyticsChecked = false;

    // The progress of this level's slot (scratch fields without a progress singleton or slot).
    SlotFields Slot() const;
    // The next run of the slot plays its tutorial.
    bool TutorialDue() const;
    // The common unlock rule: completing the highest unlocked difficulty (the slot's difficulty
    // played equals its maximum unlocked) unlocks the next, up to every level done (max + 1).
    // Each controller calls it, or its own rule, after the base CompleteLevel.
    void UnlockNextDifficulty();
    // The home button was pressed in this level, just before it leaves for the map: keep what
    // the run earned that is not kept otherwise (a high score).
    virtual void OnLeaveLevel() {}

    // A level's controller starts after the scene's ReferenceManager, before its pieces.
    int ExecutionOrder() const override { return StartOrder::kController; }
    // The start operation: currentTime = OverallTime, and the child has control.
    void Start() override;
    // The frame operation: the countdown and its sounds.
    void Update() override;
    virtual void Timer();
    virtual void CompleteLevel(int StarsRewarded);
    virtual Routine ShowText();
    // The your-turn caption: shown, and hidden 3.1 seconds later.
    Routine ShowYourTurnText();
    // The home button on a level's BaseUI (the scene's own unless given), shown or not; null
    // without one.
    static SceneObject* HomeButton(SceneObject* baseUI = nullptr);

    void ShowTryAgainScreen();
    Routine ShowEndofTimerText();
    void ContinueBttn();

protected:
    Routine CompleteLevelEnumeration(int StarsRewarded);

private:
    bool TryAgainShowing() const;
    Routine ContinueRoutine();
    bool timerTextStarted = false;
};
