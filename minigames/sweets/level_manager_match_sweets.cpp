/*
 * Runs a sweets level from its opening to its result, in one of three ways chosen in Start:
 * unlimited play without a clock, a scripted tutorial, or a timed game. Update watches the clock
 * and calls TimerFinished once it is below zero. A win goes through CompleteThisLevel, which locks
 * the board, then WaitToComplete, which clears the sweets column by column, and ends in
 * CompleteLevel. Unlimited play hands over its score in OnLeaveLevel instead. The waiting parts
 * are routines, so the level keeps updating while they run.
 */
#include "minigames/sweets/level_manager_match_sweets.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/clip_player.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "minigames/sweets/match_sweet.h"
#include "minigames/sweets/match_sweets_manager.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Looked up afresh on each call and possibly null, so callers test it. The search has to take in
// hidden objects, because Start hides the board for the tutorial.
MatchSweets_Manager* LevelManager_MatchSweets::Board() const { return GetComponentInChildren<MatchSweets_Manager>(true); }

void LevelManager_MatchSweets::Start() {
    GameManager* gm = GameManager::instance;
    if (gm) gm->playerHasControl = true;
    if (gm && gm->unlimitedMatchSweets) {
        useTimer = false;
        Show(TimerGO, false);
        Show(ScoreCount, true);
        Show(HighScoreCount, true);
        Show(ObjectivesZone, false);
        // Leaves before Difficulty and currentTime are set; unlimited play uses neither the slot's
        // difficulty nor OverallTime here.
        return;
    }
    if (TutorialDue()) {
        if (MatchSweets_Manager* board = Board()) board->sceneObject().SetActive(false);
        useTimer = false;
        Show(TutorialGO, true);
        Show(tutObjectives, true);
        StartRoutine(TutorialProcess());
    } else {
        StartRoutine(ShowYourTurnText());
        useTimer = true;
    }
    Difficulty = Slot().difficulty;
    // Set for the tutorial too, although its timer is off, because Update compares currentTime
    // with zero in either case.
    currentTime = OverallTime;
}

Routine LevelManager_MatchSweets::ShowYourTurnText() {
    Show(YourTurnText, true);
    co_await WaitSeconds{3.1f};
    Show(YourTurnText, false);
}

void LevelManager_MatchSweets::Update() {
    LevelManager::Update();
    if (currentTime < 0) TimerFinished();
}

void LevelManager_MatchSweets::TimerFinished() {
    // Repeated on each frame below zero, so a chain begun after time ran out is dropped as well.
    if (MatchSweets_Manager* board = Board()) board->DropSelection();
    Show(TutorialFinger, false);
    ReferenceManager* refs = ReferenceManager::Main();
    bool tryAgainShowing = refs && refs->TryAgainScreen && refs->TryAgainScreen->activeInHierarchy();
    // This runs every frame below zero; the lose caption starts once, and not at all when the
    // countdown of the base has already started it.
    if (!tryAgainShowing && !completed && !endOfTimerStarted && !timesound2) StartRoutine(ShowEndofTimerText());
    // Set even if the caption was held back, so closing the try-again screen later doesn't start
    // it.
    endOfTimerStarted = true;
}

// Hides the game, takes control away and steps through the texts on fixed waits. These add up to
// 13.25 seconds (1.5 + 1 + 3.25 + 5 + 2.5) before control comes back, so a changed wait also moves
// that moment.
Routine LevelManager_MatchSweets::TutorialProcess() {
    GameManager* gm = GameManager::instance;
    if (ShuffleButton) ShuffleButton->interactable = false;
    if (gm) gm->playerHasControl = false;
    for (auto& o : overallGameComponents) Show(o, false);
    SceneKit::Say(*this, Line0);
    co_await WaitSeconds{1.5f};
    Show(TutText1, true);
    SceneKit::Say(*this, Line1);
    co_await WaitSeconds{1.0f};
    co_await WaitSeconds{3.25f};
    Show(TutText1, false);
    Show(TutText2, true);
    SceneKit::Say(*this, Line2);
    co_await WaitSeconds{5.0f};
    Show(TutText2, false);
    Show(TutText3, true);
    SceneKit::Say(*this, Line3);
    Show(TutorialFinger, true);
    co_await WaitSeconds{2.5f};
    SceneKit::Say(*this, Line4, 0.75f);
    if (TutorialFinger)
        if (auto* clips = TutorialFinger->GetComponent<ClipPlayer>()) clips->Play("Clicking");
    if (ShuffleButton) ShuffleButton->interactable = true;
    co_await NextFrame{};
    // The manager is fetched again rather than using gm, which was read before the waits and may
    // be out of date by now.
    if (GameManager* g = GameManager::instance) g->playerHasControl = true;
    Show(TutPopup, true);
}

void LevelManager_MatchSweets::CompleteThisLevel() {
    // The win takes 3.1 seconds to reach CompleteLevel (1.1 + 5 × 0.2 + 1), long enough for a
    // clock left running to pass zero and call TimerFinished in the middle of it.
    useTimer = false;
    // No new chain during the win caption and the clearing.
    if (MatchSweets_Manager* board = Board()) board->LockControls();
    StartRoutine(WaitToComplete());
}

Routine LevelManager_MatchSweets::WaitToComplete() {
    StartRoutine(ShowText());
    co_await WaitSeconds{1.1f};
    // The lists are members and are filled by push_back below, so sweets from an earlier filling
    // would otherwise be cleared twice.
    for (auto* row : {&sweeties1, &sweeties2, &sweeties3, &sweeties4, &sweeties5}) row->clear();
    if (MatchSweets_Manager* board = Board()) {
        for (auto& s : board->AllSweets) {
            if (!s) continue;
            switch (s->ColumnPosition) {
                case 2: sweeties2.push_back(s); break;
                case 3: sweeties3.push_back(s); break;
                case 4: sweeties4.push_back(s); break;
                case 5: sweeties5.push_back(s); break;
                // Column 1 lands here, and so does a position outside 2 to 5, so no sweet on the
                // board is left out of the clearing.
                default: sweeties1.push_back(s); break;
            }
        }
    }
    // From column 5 back to column 1. An empty column still takes its 0.2 seconds, which keeps the
    // length of the clearing fixed.
    for (auto* row : {&sweeties5, &sweeties4, &sweeties3, &sweeties2, &sweeties1}) {
        for (auto& s : *row)
            if (s) {
                s->ResetSweet();
                // Rests where the recycle put it, above the board, instead of falling back in.
                s->isSettled = true;
            }
        co_await WaitSeconds{0.2f};
    }
    co_await WaitSeconds{1.0f};
    CompleteLevel(5);
}

void LevelManager_MatchSweets::CompleteLevel(int stars) {
    if (MatchSweets_Manager* board = Board()) board->RemoveControls();
    if (!SoundManager::SfxMuted() && CompletedSFX)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(CompletedSFX);
    GameManager* gm = GameManager::instance;
    // Read before the base completes the level and the next difficulty is unlocked, so the tests
    // here go by the difficulty just played.
    const int played = Slot().difficulty;
    if (gm && (played == 3 || played == 4)) gm->AchievementSpecifics.MatchSweets_HardCompletes += 1;
    LevelManager::CompleteLevel(stars);
    UnlockNextDifficulty();
    if (gm && ShowSpeechBubble && played <= 1) gm->ShowDifficultyBubble = true;
    // Cleared whether or not the bubble was asked for, so a later completion doesn't ask for it.
    ShowSpeechBubble = false;
}

void LevelManager_MatchSweets::OnLeaveLevel() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->unlimitedMatchSweets) return;
    MatchSweets_Manager* board = Board();
    if (!board) {
        Log::Error("LevelManager_MatchSweets: no sweets board to keep the score of");
        return;
    }
    // The score is handed over first and beatHighScore read afterwards; keep this order, or the
    // event would go by the flag as it stood before this score.
    gm->AssignMatchHighScore(board->score);
    if (gm->beatHighScore) Analytics::Active().LogEvent("Level", "UnlimitedMatchSweets", "HighScoreBeat");
}
