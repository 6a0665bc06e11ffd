/*
 * Runs a level's clock and its two endings, from the start of play to the change of scene. Update,
 * or Timer in its place, drains currentTime, and at zero the lost text leads to the try-again
 * screen. CompleteLevel is the winning path: it stops the clock, counts the win on the progress
 * singleton and starts the completion sequence that adds the stars. ContinueBttn then leaves
 * through the loading scene. One-shot flags keep the per-frame checks from starting a sound or an
 * ending twice.
 */
#include "core/level_manager.h"

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/ads_hooks.h"
#include "core/game_manager.h"
#include "core/level_screens.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

// A reward of 5 is a code for "as many stars as the difficulty", not a count. The bonuses multiply
// together: 5 at difficulty 2 gives 2, doubled 4, and with both flags set 2 * 3 * 2 = 12.
int StarAward(int StarsRewarded, int Difficulty, bool isDoubleStars, bool isTripleStars) {
    int base = StarsRewarded == 5 ? Difficulty : StarsRewarded;
    return base * (isTripleStars ? 3 : 1) * (isDoubleStars ? 2 : 1);
}

// Chooses which row of icons to light, and how many. Triple takes precedence when both flags are
// set, although StarAward then multiplies by six. Rewards of 2 and 1 use the plain row whatever
// the flags say.
StarIcons StarIconsFor(int StarsRewarded, int Difficulty, bool isDoubleStars, bool isTripleStars) {
    using Kind = StarIcons::Kind;
    Kind bonus = isTripleStars ? Kind::Triple : isDoubleStars ? Kind::Double : Kind::Plain;
    if (StarsRewarded == 5 && Difficulty >= 1 && Difficulty <= 3) return {bonus, Difficulty};
    if (StarsRewarded == 3) return {bonus, 3};
    if (StarsRewarded == 2) return {Kind::Plain, 2};
    if (StarsRewarded == 1) return {Kind::Plain, 1};
    return {};
}

namespace {
// The member pointer lets one helper serve every voice list of the sound manager. The dialogue
// routine is started on the calling component, not on the sound manager.
void PlayVoice(Component& on, float wait, ClipList SoundManager::*list, const char* listName) {
    SoundManager* sm = SoundManager::instance;
    if (!sm) return;
    if (AudioClipPtr clip = SoundManager::PickRandom(sm->*list, listName)) on.StartRoutine(sm->PlayDialogue(wait, clip));
}

SceneObject* ChildAt(SceneObject* obj, int index) {
    return obj && obj->transform.ChildCount() > index ? &obj->transform.GetChild(index).sceneObject() : nullptr;
}

// "Hard" also takes difficulty 4, as every hard test does.
const char* DifficultyWord(int d, const char* easy, const char* medium, const char* hard) {
    // Null for a difficulty outside 1 to 4; ShowTryAgainScreen relies on that to report nothing.
    return d == 1 ? easy : d == 2 ? medium : (d == 3 || d == 4) ? hard : nullptr;
}
}  // namespace

void LevelManager::Start() {
    currentTime = OverallTime;
    // The map takes the finger while its popup is open and loads the level from there: a level
    // begins with the child in control.
    if (GameManager* gm = GameManager::instance) gm->playerHasControl = true;
}

// The result holds references, so a write through it changes the progress singleton itself.
// Without a singleton the writes land in scratch fields.
SlotFields LevelManager::Slot() const {
    GameManager* gm = GameManager::instance;
    return gm ? gm->Slot(slot) : GameManager::NoSlot();
}

bool LevelManager::TutorialDue() const { return GameManager::instance && slot != 0 && Slot().tutorial; }

void LevelManager::UnlockNextDifficulty() {
    if (!GameManager::instance || slot == 0) return;
    SlotFields s = Slot();
    // Only a win at the highest unlocked difficulty unlocks more; replaying an easier one changes
    // nothing. With max 3, winning at 3 moves curMax from 3 to 4, the "all done" mark, and it can
    // go no higher because 4 <= 3 fails.
    if (s.curMax == s.difficulty && s.curMax <= s.max) s.curMax += 1;
}

bool LevelManager::TryAgainShowing() const {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->TryAgainScreen && refs->TryAgainScreen->activeInHierarchy();
}

void LevelManager::Update() {
    if (useTimer) {
        if (currentTime > 0) {
            currentTime -= Time::deltaTime;
            if (SceneObject* bar = SceneObject::Find("T_Progress")) Widgets::SetFill(bar, currentTime / OverallTime);
            const float t = currentTime;
            AudioSource* source = GetComponent<AudioSource>();
            if (!SoundManager::SfxMuted() && !TimerCompletesMinigame && source) {
                // The ticking loop begins in the last quarter, below 15 seconds of a 60 second
                // level. The flag keeps later frames from restarting the clip.
                if (t > 0 && t < 0.25f * OverallTime && !tickInitiated) {
                    source->clip = TimerTicking;
                    source->SetLoop(true);
                    if (TimerTicking) source->Play();
                    tickInitiated = true;
                } else if (t < 0 && !timeRanOut) {
                    // Reached only in the frame that takes the clock below zero, since the branch
                    // needed time left on entry. The lost ending itself starts on the next frame,
                    // and does so even with sound effects muted.
                    source->Stop();
                    source->SetLoop(false);
                    PlayOnce(source, FailSFX);
                    timeRanOut = true;
                }
            }
        } else if (!TimerCompletesMinigame) {
            if (TryAgainShowing() || timesound2) return;
            timesound2 = true;
            PlayVoice(*this, 0.5f, &SoundManager::OutOfTime, "OutOfTime");
            StartRoutine(ShowEndofTimerText());
        }
    }
    // The flag is spent whether or not a voice plays, so this check passes at most once per level.
    if (currentTime <= 0.25f * OverallTime && !hurrySound) {
        if (useTimer) {
            if (TimerCompletesMinigame) PlayVoice(*this, 0, &SoundManager::NearlyThere, "NearlyThere");
            else PlayVoice(*this, 0, &SoundManager::HurryUp, "HurryUp");
        }
        hurrySound = true;
    }
}

// A plainer countdown without sounds, which ignores TimerCompletesMinigame. It shares currentTime
// with Update but guards its ending with a different flag, so running both in one frame would
// drain the clock twice and could start the lost ending twice.
void LevelManager::Timer() {
    if (!useTimer) return;
    if (currentTime > 0) {
        currentTime -= Time::deltaTime;
        Widgets::SetFill(SceneObject::Find("T_Progress"), currentTime / OverallTime);
    }
    if (currentTime <= 0 && !TryAgainShowing() && !timerTextStarted) {
        timerTextStarted = true;
        StartRoutine(ShowEndofTimerText());
    }
}

Routine LevelManager::ShowEndofTimerText() {
    if (!LoseText) co_return;
    LoseText->SetActive(true);
    co_await WaitSeconds{3.1f};
    ShowTryAgainScreen();
    if (LoseText) Destroy(*LoseText);
}

Routine LevelManager::ShowText() {
    if (LoseText) Destroy(*LoseText);
    // With the timer off, neither Update nor Timer can start a lost ending during the win text.
    useTimer = false;
    timeRanOut = false;
    if (!WinText) co_return;
    WinText->SetActive(true);
    // The win's stars come with the well-done screen: until it opens, home (and the back key,
    // which follows it) waits, so leaving under "Well done!" does not throw the win away.
    Ref<SceneObject> home = HomeButton();
    // A button that was already hidden is dropped here, so the last line does not reveal something
    // this routine never hid.
    if (home && !home->activeSelf()) home = nullptr;
    Widgets::Show(home.get(), false);
    co_await WaitSeconds{3.1f};
    if (WinText) Destroy(*WinText);
    // As it was, should no end screen (with its own ways on) have taken over.
    Widgets::Show(home.get(), true);
}

SceneObject* LevelManager::HomeButton(SceneObject* baseUI) {
    if (ReferenceManager* refs = ReferenceManager::Main(); !baseUI && refs) baseUI = refs->BaseUI.get();
    Transform* home = baseUI ? baseUI->transform.Find("HomeButton") : nullptr;
    return home ? &home->sceneObject() : nullptr;
}

Routine LevelManager::ShowYourTurnText() {
    if (YourTurnText) YourTurnText->SetActive(true);
    co_await WaitSeconds{3.1f};
    if (YourTurnText) YourTurnText->SetActive(false);
}

void LevelManager::ShowTryAgainScreen() {
    if (LoseText) Destroy(*LoseText);
    ReferenceManager* refs = ReferenceManager::Main();
    GameManager* gm = GameManager::instance;
    SceneObject* screen = refs ? refs->TryAgainScreen.get() : nullptr;
    if (UI_TryAgain* ui = screen ? screen->GetComponent<UI_TryAgain>() : nullptr) {
        const bool final = gm && IsFinalRank(gm->currentRank);
        Widgets::Show(ui->Commissioner.get(), final);
        Widgets::Show(ui->NotCommissioner.get(), !final);
    }
    // Shared with CompleteLevel: once a loss has been reported, a later win in the same level is
    // neither reported nor added to the win counters.
    if (!analyticsChecked) {
        if (const char* word = DifficultyWord(Difficulty, "easy", "medium", "hard")) {
            Log::Info("Fail {}", word);
            Analytics::Active().LogEvent("Level", DifficultyWord(Difficulty, "FailEasy", "FailMedium", "FailHard"),
                                         SceneManager::ActiveSceneName());
            analyticsChecked = true;
        }
    }
    if (refs && refs->BaseUI) refs->BaseUI->SetActive(false);
    if (screen) screen->SetActive(true);
    if (gm) gm->AssignRankStatsToTimerScreen();
}

void LevelManager::CompleteLevel(int StarsRewarded) {
    useTimer = false;
    ReferenceManager* refs = ReferenceManager::Main();
    GameManager* gm = GameManager::instance;
    Widgets::Show(ChildAt(refs ? refs->TryAgainScreen.get() : nullptr, 1), false);
    if (!analyticsChecked && gm) {
        const std::string scene = SceneManager::ActiveSceneName();
        if (Difficulty == 1) {
            Log::Info("LevelComplete");
            Analytics::Active().LogEvent("Level", "CompleteEasy", scene);
            ++gm->currentEasyWins;
        } else if (Difficulty == 2) {
            Log::Info("LevelComplete");
            Analytics::Active().LogEvent("Level", "CompleteMedium", scene);
            ++gm->currentMediumWins;
        } else if (Difficulty == 3 || Difficulty == 4) {
            Log::Info("LevelComplete");
            Analytics::Active().LogEvent("Level", "CompleteHard", scene);
            ++gm->currentHardWins;
            // Time used, not time left: a 60 second level won with 20 on the clock took 40, which
            // qualifies.
            if (OverallTime - currentTime < 45)
                if (auto* am = AchievementsManager::instance.get()) am->Hard_In_45 = true;
        }
    }
    Widgets::Show(ChildAt(refs ? refs->WellDoneScreen.get() : nullptr, 1), true);
    // A second completion sequence would award the stars again, so everything below runs once.
    if (completed) return;
    if (!SoundManager::SfxMuted())
        if (AudioSource* source = GetComponent<AudioSource>()) {
            // The ticking loops on this same source and would otherwise carry on after the win.
            source->Stop();
            source->SetLoop(false);
            PlayOnce(source, CompletedSFX);
        }
    PlayVoice(*this, 0.5f, &SoundManager::ThanksKestrel, "ThanksKestrel");
    PlayVoice(*this, 2, &SoundManager::CompletedLevel, "CompletedLevel");
    // The sequence saves only after several waits, so a difficulty unlocked right after this call
    // returns is included in that save.
    StartRoutine(CompleteLevelEnumeration(StarsRewarded));
    completed = true;
}

void LevelManager::ContinueBttn() {
    AdsHooks::ShowInterstitialIfLoaded();
    GameManager* gm = GameManager::instance;
    // Stops the tap hint from showing on later wins. The flag is not among the saved keys, so it
    // lasts only until the game closes.
    if (gm) gm->hasShownCompleteMask = true;
    ReferenceManager* refs = ReferenceManager::Main();
    UI_WellDoneScreen* ui = refs && refs->WellDoneScreen ? refs->WellDoneScreen->GetComponent<UI_WellDoneScreen>() : nullptr;
    if (!SoundManager::SfxMuted() && ui) PlayOnce(GetComponent<AudioSource>(), ui->ContinueBttnSfx);
    StartRoutine(ContinueRoutine());
}

Routine LevelManager::ContinueRoutine() {
    ReferenceManager* refs = ReferenceManager::Main();
    UI_WellDoneScreen* ui = refs && refs->WellDoneScreen ? refs->WellDoneScreen->GetComponent<UI_WellDoneScreen>() : nullptr;
    // Disabled before the wait, so that tapping again during the star animation cannot start a
    // second scene change.
    if (ui) Widgets::SetInteractable(ui->ContinueBttn.get(), false);
    SceneObject* star = refs ? refs->SceneChangeStar.get() : nullptr;
    Clips::Play(star, "ChangeScene");
    co_await WaitSeconds{Clips::Length(star, "ChangeScene")};
    // The singleton is looked up after the wait instead of being held across it, because it may
    // have been replaced or destroyed meanwhile.
    if (GameManager* gm = GameManager::instance) StartRoutine(gm->OnFinishedLevel(SceneManager::ActiveSceneName()));
}
