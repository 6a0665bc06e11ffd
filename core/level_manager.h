#pragma once
// The level controller base every minigame derives from: the countdown with its ticking,
// hurry-up and out-of-time voices; the win, lose and your-turn captions; the try-again screen;
// the well-done screen with the star award and the rank bar; the win counters; continue.
#include <string>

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

    // The start operation: currentTime = OverallTime.
    void Start() override;
    // The frame operation: the countdown and its sounds.
    void Update() override;
    virtual void Timer();
    virtual void CompleteLevel(int StarsRewarded);
    virtual Routine ShowText();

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
