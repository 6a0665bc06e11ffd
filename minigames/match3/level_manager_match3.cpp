/*
 * Runs a match-3 level as unlimited play, as a scripted tutorial or as a timed run, and decides
 * when a run is won. Start chooses among the three; AddScore gathers points and calls
 * CompleteLevel once the target is reached. The tutorial is one long routine that shows and hides
 * staged sweets, using the small helpers for highlighting, captions and the pointing finger.
 * GameManager's playerHasControl is the shared switch: the tutorial turns it off and gives it back
 * near its end, and the other openings turn it on in Start.
 */
#include "minigames/match3/level_manager_match3.h"

#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "engine/clip_player.h"
#include "engine/ui/button.h"
#include "minigames/match3/match3_gameplay.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void PlaySelected(const Ref<SceneObject>& o) {
    if (o)
        if (auto* clips = o->GetComponent<ClipPlayer>()) clips->Play("Selected");
}
void Scale(const Ref<SceneObject>& o, float s) {
    if (o) o->transform.localScale = {s, s, 1};
}
}  // namespace

// Searches the children anew on each call, inactive ones included, and gives null when there is no
// board.
Match3_GamePlay* LevelManager_Match3::Board() const { return GetComponentInChildren<Match3_GamePlay>(true); }

// Unlimited play outranks a tutorial that is due, just as in Start's branches. If the two
// disagreed, Start could hand back control while the script was running.
bool LevelManager_Match3::InTutorial() const {
    GameManager* gm = GameManager::instance;
    return !(gm && gm->unlimitedMatchSweets) && TutorialDue();
}

// With useTimer off the clock is ignored, so a currentTime of 0 does not end unlimited play or the
// tutorial.
bool LevelManager_Match3::RunOver() const { return completed || timesound2 || (useTimer && currentTime <= 0); }

void LevelManager_Match3::Start() {
    GameManager* gm = GameManager::instance;
    if (gm && gm->unlimitedMatchSweets) {
        useTimer = false;
        Show(TimerGO, false);
    } else if (TutorialDue()) {
        useTimer = false;
        Show(TimerGO, false);
        StartRoutine(TutorialScript());
    } else {
        useTimer = true;
        StartRoutine(ShowYourTurnText());
    }
    // The tutorial takes the finger away until its end; a run gives it back, however it opened.
    if (gm && !InTutorial()) gm->playerHasControl = true;
    currentTime = OverallTime;
}

void LevelManager_Match3::AddScore(int scoreToAdd) {
    totalScore += scoreToAdd;
    // A tick that lands as the clock runs out still shows, but the lose caption is already up:
    // the run is not won after it.
    if (completed || timesound2) return;
    if (totalScore >= ScoreToCompleteLevel) {
        // Stopped before the win is handled, so the clock cannot also run out on a finished level.
        useTimer = false;
        CompleteLevel(5);
    }
}

void LevelManager_Match3::CompleteLevel(int stars) {
    // Two objectives ticked in one pop reach the score twice; the win is counted once.
    if (completed) return;
    GameManager* gm = GameManager::instance;
    // Read before the base call, so the achievement goes by the level just played, whatever that
    // call does to the slot.
    const int played = Slot().difficulty;
    if (gm && (played == 3 || played == 4)) gm->AchievementSpecifics.MatchSweets_HardCompletes += 1;
    LevelManager::CompleteLevel(stars);
    // Only from the slot's top level, which the sweets unlock: every level is then done.
    if (gm && slot != 0) {
        SlotFields s = Slot();
        // Tests for equality, so a slot already past its max gains nothing from another win.
        if (s.curMax == s.max) s.curMax += 1;
    }
}

void LevelManager_Match3::ShowCaption(int line) {
    for (size_t i = 0; i < TutorialCaptions.size(); ++i) Show(TutorialCaptions[i], static_cast<int>(i) + 1 == line);
}

// The hand's fingertip on the demonstration sweet being chosen.
void LevelManager_Match3::PointAt(const Ref<SceneObject>& sweet) {
    if (!TutorialFinger || !sweet) return;
    TutorialFinger->transform.SetPosition(sweet->transform.Position() + fingerTipOffset);
}

// Takes the list by value so that the routine owns its copy across the waits. The sweets keep
// their new scale afterwards; the script hides them instead of shrinking them back.
Routine LevelManager_Match3::Highlight(std::vector<Ref<SceneObject>> sweets, float scale, float step) {
    for (auto& s : sweets) {
        PointAt(s);
        PlaySelected(s);
        Scale(s, scale);
        co_await WaitSeconds{step};
    }
}

// The wait also follows the last object, so the whole takes the number of objects times step.
Routine LevelManager_Match3::ShowOneByOne(std::vector<Ref<SceneObject>> objects, float step) {
    for (auto& o : objects) {
        Show(o, true);
        co_await WaitSeconds{step};
    }
}

Routine LevelManager_Match3::TutorialScript() {
    if (ShuffleButton) ShuffleButton->interactable = false;
    if (GameManager* gm = GameManager::instance) gm->playerHasControl = false;
    SceneKit::Say(*this, Line1, 2.5f);
    ShowCaption(1);
    for (auto& o : overallGameComponents) Show(o, false);
    co_await WaitSeconds{2};

    Show(TutorialFinger, true);
    if (!TutorialSweetsRight.empty()) PointAt(TutorialSweetsRight.front());
    co_await WaitSeconds{1.3f};
    Show(TutorialLine, true);
    // Awaited, not started alongside, so the line disappears only after the last sweet has had its
    // turn.
    co_await Highlight(TutorialSweetsRight, 1.5f, 0.25f);
    co_await WaitSeconds{0.3f};
    Show(TutorialLine, false);
    for (auto& s : TutorialSweetsRight) Show(s, false);
    // The first group's replacements appear all at once; the later groups come in one by one
    // through ShowOneByOne.
    for (auto& s : TutorialSweetsRightReplacements) Show(s, true);
    co_await WaitSeconds{1.8f};

    Show(TutorialLine2, true);
    SceneKit::Say(*this, Line2, 0.15f);
    ShowCaption(2);
    co_await Highlight(TutorialSweetsLeft, 1.5f, 0.2f);
    co_await WaitSeconds{0.3f};
    Show(TutorialLine2, false);
    for (auto& s : TutorialSweetsLeft) Show(s, false);
    co_await ShowOneByOne(TutorialSweetsLeftReplacements, 0.1f);
    co_await WaitSeconds{3};

    Show(TutorialLine3, true);
    Scale(TutorialMegaSweet, 1.25f);
    PlaySelected(TutorialMegaSweet);
    PointAt(TutorialMegaSweet);
    co_await WaitSeconds{0.2f};
    co_await Highlight(TutorialSpecialSweets, 1.5f, 0.2f);
    SceneKit::Say(*this, Line3);
    ShowCaption(3);
    co_await WaitSeconds{0.6f};
    Show(TutorialLine3, false);
    Show(TutorialMegaSweet, false);
    for (auto& s : TutorialSpecialSweets) Show(s, false);
    for (auto& s : TutorialSpecialSweetsAll) Show(s, false);
    co_await ShowOneByOne(TutorialSweetsAllReplacements, 0.1f);
    co_await WaitSeconds{1};

    SceneKit::Say(*this, Line4, 0.75f);
    ShowCaption(4);
    if (TutorialFinger)
        if (auto* clips = TutorialFinger->GetComponent<ClipPlayer>()) clips->Play("Clicking");
    if (ShuffleButton) ShuffleButton->interactable = true;
    co_await NextFrame{};
    // Matches the switch-off at the top of the script. A new early exit in between would leave the
    // player without control.
    if (GameManager* gm = GameManager::instance) gm->playerHasControl = true;
    // The shared popup once the last line has been said: play, or see it all again.
    co_await WaitSeconds{0.75f + (Line4 ? Line4->Length() : 0)};
    Show(TutPopup, true);
}
