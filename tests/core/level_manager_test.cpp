/*
 * Runs a small test minigame through its countdown, its completion and its failure, and checks the
 * screens, sounds, analytics and saved progress at each stage. The fixture loads the scene and
 * steps one frame; a test then completes the level, fails it or lets the time run out, and
 * advances the clock to the moment it wants to see. A completed level turns its reward into stars,
 * shows them on the well-done screen and adds them to the progress singleton, whose rank may rise.
 * These stages take seconds, so the length of each Advance is part of what is tested. The star
 * award and its icons are plain functions, checked from tables without a scene.
 */
#include <gtest/gtest.h>

#include "core/core_scenes.h"
#include "core/level_screens.h"
#include "core/widgets.h"
#include "engine/time.h"
#include "tests/core/core_fixture.h"
#include "tests/core/sound_log.h"
#include "tests/core/test_minigame.h"

namespace {
// The name matters beyond loading: it is the label on the level's analytics events, and completing
// this scene marks Minigame1.
constexpr const char* kSweets = "Level 1 - Match 3";

// Kept in the unnamed namespace because tests/core/level_fixture.h has a struct of the same name;
// including that header here would make the name ambiguous.
struct LevelFixture : CoreFixture {
    explicit LevelFixture(float overallTime = 60, int difficulty = 1, const char* scene = kSweets) {
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        // Where continue and exit lead, through the loading scene.
        SceneCatalogue::Register("MinigameSelection", [] { SceneKit::MainCamera(); });
        // Every scene a test can reach is registered before the load, which finds scenes by name.
        RegisterTestMinigame(scene, overallTime, difficulty);
        Boot();
        h.LoadScene(scene);
        // The first frame starts the level's pieces, so a test meets a level that is already
        // running.
        h.Step();
    }
    // Looked up on each call and not kept, because a retry or a reload replaces the level object
    // and an old reference would dangle.
    TestLevel& level() { return *TheLevel(); }
    UI_WellDoneScreen& wellDone() { return *ReferenceManager::Main()->WellDoneScreen->GetComponent<UI_WellDoneScreen>(); }
    SceneObject* Obj(const char* name) { return SceneObject::Find(name); }
    std::string Text(const Ref<SceneObject>& o) { return Widgets::GetText(o.get()); }
    bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
};
}  // namespace

// A reward of 5 stands for as many stars as the difficulty; other rewards count as they are. Each
// bonus then multiplies: 5 at difficulty 2 with both is 2 x 2 x 3 = 12, and 3 with double is 6.
TEST(StarAward, TableOfCases) {
    struct Case {
        int stars, difficulty;
        bool dbl, tpl;
        int award;
    };
    for (auto c : {Case{5, 1, false, false, 1}, Case{5, 2, true, true, 12}, Case{5, 3, false, true, 9}, Case{3, 1, true, false, 6},
                   Case{2, 3, false, false, 2}, Case{1, 3, true, false, 2}, Case{5, 4, false, false, 4}})
        EXPECT_EQ(StarAward(c.stars, c.difficulty, c.dbl, c.tpl), c.award) << c.stars << "/" << c.difficulty;
}

// The count is the number of stars before the bonus, and the bonus shows in the kind: 5 at
// difficulty 3 with double is three double icons. Triple wins when both are set. Rewards 1 and 2
// stay plain whatever the bonus, although the award itself is still multiplied. Four stars have no
// icons, whether from difficulty 4 or from a reward of 4.
TEST(StarAward, IconsByRewardDifficultyAndBonus) {
    using Kind = StarIcons::Kind;
    struct Case {
        int stars, difficulty;
        bool dbl, tpl;
        Kind kind;
        int count;
        bool single;
    };
    for (auto c : {Case{5, 1, false, false, Kind::Plain, 1, true}, Case{5, 2, true, true, Kind::Triple, 2, false},
                   Case{5, 3, true, false, Kind::Double, 3, false}, Case{3, 1, true, false, Kind::Double, 3, false},
                   Case{2, 1, true, true, Kind::Plain, 2, false}, Case{1, 2, false, true, Kind::Plain, 1, true},
                   Case{5, 4, false, false, Kind::None, 0, false}, Case{4, 1, false, false, Kind::None, 0, false}}) {
        StarIcons icons = StarIconsFor(c.stars, c.difficulty, c.dbl, c.tpl);
        EXPECT_EQ(icons.kind, c.kind) << c.stars << "/" << c.difficulty;
        EXPECT_EQ(icons.count, c.count) << c.stars << "/" << c.difficulty;
        EXPECT_EQ(icons.single(), c.single) << c.stars << "/" << c.difficulty;
    }
}

TEST(LevelCompletion, ReachingARankExactly) {
    LevelFixture f(60, 3);
    // Difficulty 3 turns the reward of 5 into 3 stars, and 7 + 3 lands exactly on the 10 that the
    // first rank needs.
    f.gm().currentStars = 7;
    f.level().CompleteLevel(5);
    EXPECT_TRUE(f.Shown(f.wellDone().Star_3));
    EXPECT_TRUE(f.Shown(f.wellDone().MultipleStarText));
    EXPECT_EQ(f.Text(f.wellDone().PlusRankStars), "+3");
    // Right after the call the screen still shows the old total; the stars are added later in the
    // sequence.
    EXPECT_EQ(f.Text(f.wellDone().RankStars), "7/10");
    EXPECT_FALSE(f.gm().playerHasControl);
    EXPECT_EQ(f.Obj("BaseUICanvas"), nullptr);
    EXPECT_EQ(f.Obj("ContinueButton"), nullptr);
    // Six seconds cover the whole sequence: fill, rank-up and the continue button.
    f.h.Advance(6);
    EXPECT_EQ(f.gm().currentStars, 10);
    EXPECT_EQ(f.gm().currentRank, f.rank(1));
    // Nothing is left over above the threshold, so the bar does not start again and the label
    // keeps the old rank, while the counter below already aims at 20.
    EXPECT_EQ(f.Text(f.wellDone().curRank), "Recruit");  // no second fill
    EXPECT_TRUE(f.Shown(f.wellDone().Balloons));
    EXPECT_TRUE(f.Shown(f.gm().RankUpUI));
    EXPECT_EQ(
        Widgets::GetText(f.gm().RankUpUI->transform.Find("NewRank") ? &f.gm().RankUpUI->transform.Find("NewRank")->sceneObject() : nullptr),
        "Patrolman");
    EXPECT_EQ(f.Obj("RankProgressBG"), nullptr);
    EXPECT_NE(f.Obj("ContinueButton"), nullptr);
    EXPECT_EQ(f.Text(f.wellDone().RankStars), "10/20");
    EXPECT_EQ(f.h.analytics().Count("Level", "CompleteHard", kSweets), 1);
    EXPECT_EQ(f.gm().currentHardWins, 1);
    EXPECT_TRUE(f.gm().AchievementSpecifics.Minigame1);
    EXPECT_TRUE(f.h.analytics().HasScreen("LevelSuccess"));
    EXPECT_EQ(f.h.analytics().Count("Rank", "RankedUp", "Patrolman"), 1);
}

TEST(LevelCompletion, PassingARankFillsTowardsTheOneAfter) {
    LevelFixture f(60, 1);
    f.gm().currentStars = 8;
    // Set before the call, because the award is worked out when the level completes: 3 x 2 = 6,
    // and 8 + 6 = 14 passes the 10.
    f.level().isDoubleStars = true;
    f.level().CompleteLevel(3);
    EXPECT_TRUE(f.Shown(f.wellDone().DoubleStar3));
    EXPECT_FALSE(f.Shown(f.wellDone().Star_1));
    EXPECT_EQ(f.Text(f.wellDone().PlusRankStars), "+6");
    f.h.Advance(1.6f);  // 0.5 s bonus wait, 1 s, then the first fill
    EXPECT_EQ(f.Text(f.wellDone().curRank), "Recruit");
    f.h.Advance(2.1f);  // into the second fill
    EXPECT_EQ(f.Text(f.wellDone().curRank), "Patrolman");
    EXPECT_EQ(f.Text(f.wellDone().nextRank), "Constable");
    f.h.Advance(4);
    EXPECT_EQ(f.gm().currentStars, 14);
    EXPECT_EQ(f.gm().currentRank, f.rank(1));
    // The second fill runs from this rank's threshold to the next: (14 - 10) / (20 - 10) = 0.4.
    // The tolerance allows for whole frames.
    EXPECT_NEAR(Widgets::GetFill(f.wellDone().ProgressBar.get()), 0.4f, 0.03f);
    EXPECT_EQ(f.Text(f.wellDone().RankStars), "14/20");
    f.h.Step(3);
    EXPECT_EQ(f.gm().currentRank, f.rank(1));  // 14 stars: no further rank
}

TEST(LevelCompletion, AtTheFinalRankTheAwardIsAddedAtOnce) {
    LevelFixture f(60, 1);
    f.gm().currentStars = 100;
    // All three ranks are set by hand to agree with the stars; otherwise the update would climb
    // from no rank, one rank a frame, during the test.
    f.gm().lastRank = f.rank(3);
    f.gm().currentRank = f.rank(4);
    f.gm().nextRank = nullptr;
    f.level().CompleteLevel(5);
    // With no next rank there is no bar to fill, so two frames are enough for the star to be
    // added.
    f.h.Step(2);
    EXPECT_EQ(f.gm().currentStars, 101);
    EXPECT_TRUE(f.Shown(f.wellDone().Commisioner));
    // The panel shows the total from before the award, 100, although the singleton already holds
    // 101.
    EXPECT_EQ(f.Text(f.wellDone().CommissionerRankStars), "100");
    EXPECT_EQ(f.Obj("RankProgressBG"), nullptr);
    EXPECT_NE(f.Obj("ContinueButton"), nullptr);
    EXPECT_TRUE(f.Shown(f.wellDone().SingleStarText));
}

TEST(LevelCompletion, NextIsTheFinalRank) {
    struct Case {
        int stars;
        bool reaches;
    };
    // The final rank needs 80 stars and the award is 3: 70 ends at 73, short of it, and 78 ends at
    // 81, past it.
    for (auto c : {Case{70, false}, Case{78, true}}) {
        LevelFixture f(60, 3);
        f.gm().currentStars = c.stars;
        f.gm().lastRank = f.rank(2);
        f.gm().currentRank = f.rank(3);
        f.gm().nextRank = f.rank(4);
        f.level().CompleteLevel(5);
        f.h.Advance(6);
        EXPECT_EQ(f.gm().currentStars, c.stars + 3) << c.stars;
        EXPECT_EQ(f.gm().currentRank, c.reaches ? f.rank(4) : f.rank(3)) << c.stars;
        EXPECT_EQ(f.Shown(f.wellDone().Commisioner), c.reaches) << c.stars;
        // Reaching the final rank swaps the usual counter for the final panel, which here shows
        // the total with the award in it. Falling short keeps the counter with its target.
        if (c.reaches) {
            EXPECT_EQ(f.Text(f.wellDone().CommissionerRankStars), "81");
            EXPECT_EQ(f.Text(f.wellDone().CommissionerPlusRankStars), "+3");
        } else {
            EXPECT_EQ(f.Text(f.wellDone().RankStars), "73/80");
        }
    }
}

TEST(LevelCompletion, WithoutTheCompletionScreenItReturnsToTheMap) {
    LevelFixture f(60, 2);
    f.level().ShowCompletionScreen = false;
    ScopedLogCapture log;
    f.level().CompleteLevel(5);
    // Still in the level at 0.9 s, and back on the map by 1.9 s. The loading scene comes and goes
    // within that second Advance, so only the log can show it was passed through.
    f.h.Advance(0.9f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), kSweets);
    f.h.Advance(1.0f);
    EXPECT_TRUE(log->Contains("Scene \"Loading\" loaded"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigameSelection");
    EXPECT_EQ(f.gm().SceneToLoad, "MinigameSelection");
    // This way out gives no stars and no minigame mark, but the win counter still goes up.
    EXPECT_EQ(f.gm().currentStars, 0);
    EXPECT_FALSE(f.gm().AchievementSpecifics.Minigame1);
    EXPECT_EQ(f.gm().currentMediumWins, 1);
}

// The win counter rises on each call, while the completed flag lets the sequence run once: two
// wins, but one star and one of each sound.
TEST(LevelCompletion, ASecondCallCountsAgainButRunsTheSequenceOnce) {
    LevelFixture f(60, 1);
    f.level().CompleteLevel(5);
    f.level().CompleteLevel(5);
    f.h.Advance(6);
    EXPECT_EQ(f.gm().currentEasyWins, 2);
    EXPECT_EQ(f.gm().currentStars, 1);
    EXPECT_EQ(SoundLog::CountOn("Level", "CompletedSFX"), 1);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "ThanksKestrel"), 1);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "CompletedLevel"), 1);
}

TEST(LevelCompletion, DifficultyFourCountsAsHard) {
    {
        LevelFixture f(60, 4);
        f.level().ShowTryAgainScreen();
        EXPECT_EQ(f.h.analytics().Count("Level", "FailHard", kSweets), 1);
    }
    LevelFixture g(60, 4);
    g.h.Advance(1);
    g.level().CompleteLevel(3);
    EXPECT_EQ(g.h.analytics().Count("Level", "CompleteHard", kSweets), 1);
    EXPECT_EQ(g.gm().currentHardWins, 1);
    EXPECT_TRUE(g.am().Hard_In_45);
}

TEST(LevelCompletion, AfterAFailureNoWinIsCountedButStarsAreAwarded) {
    LevelFixture f(60, 1);
    f.level().ShowTryAgainScreen();
    // The repeated call must not report the failure twice.
    f.level().ShowTryAgainScreen();
    EXPECT_EQ(f.h.analytics().Count("Level", "FailEasy", kSweets), 1);
    f.level().CompleteLevel(2);
    f.h.Advance(6);
    EXPECT_EQ(f.gm().currentEasyWins, 0);
    // The one event is the failure; the completion after it reports nothing, yet its two stars are
    // given.
    EXPECT_EQ(f.h.analytics().CountEvents("Level"), 1);
    EXPECT_EQ(f.gm().currentStars, 2);
}

TEST(LevelScreens, ALevelStartsWithTheChildInControl) {
    // The map's popup took control and loaded the level while it was open.
    CoreFixture f;
    SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
    RegisterTestMinigame(kSweets);
    f.Boot();
    // Control has to be taken after Boot and before the load, which is why this test does without
    // the fixture: its constructor does both in one go.
    f.gm().playerHasControl = false;
    f.h.LoadScene(kSweets);
    f.h.Step();
    EXPECT_TRUE(f.gm().playerHasControl);
}

TEST(LevelTimer, TimeOutShowsTheLoseCaptionThenTryAgain) {
    LevelFixture f(4, 1);
    // Under a second is left of the four, so the bar is below a quarter, and the ticking and the
    // warning voice have begun.
    f.h.Advance(3.05f);
    EXPECT_EQ(SoundLog::CountOn("Level", "TimerTicking"), 1);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "HurryUp"), 1);
    EXPECT_LT(Widgets::GetFill(f.Obj("T_Progress")), 0.25f);
    // Now past four seconds: the fail sound and the caption come together, and the voice follows
    // within the next 0.6 s.
    f.h.Advance(1.0f);
    EXPECT_EQ(SoundLog::CountOn("Level", "FailSFX"), 1);
    EXPECT_NE(f.Obj("LoseText"), nullptr);
    f.h.Advance(0.6f);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "OutOfTime"), 1);
    // The caption stays for about three seconds, then gives way to the try-again screen. The
    // failure is reported once.
    f.h.Advance(3.1f);
    EXPECT_EQ(f.Obj("LoseText"), nullptr);
    EXPECT_NE(f.Obj("TryAgainScreen"), nullptr);
    EXPECT_EQ(f.Obj("BaseUICanvas"), nullptr);
    EXPECT_EQ(f.h.analytics().Count("Level", "FailEasy", kSweets), 1);
    EXPECT_TRUE(f.h.analytics().HasScreen("LevelFailed"));
    EXPECT_EQ(Widgets::GetText(f.Obj("TA_RankStars")), "0/10");
    EXPECT_EQ(Widgets::GetText(f.Obj("TA_nextRank")), "Patrolman");
    // Time stays below zero from here on, so two more seconds show that the sound and the voice do
    // not repeat.
    f.h.Advance(2);
    EXPECT_EQ(SoundLog::CountOn("Level", "FailSFX"), 1);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "OutOfTime"), 1);
}

TEST(LevelTimer, TimerCompletesMinigamePlaysOnlyTheNearlyThereVoice) {
    LevelFixture f(4, 1);
    f.level().TimerCompletesMinigame = true;
    // Two seconds past the end of the countdown. With this flag running out is no failure, and the
    // timer opens no screen by itself.
    f.h.Advance(6);
    EXPECT_EQ(SoundLog::CountOn("Level", "TimerTicking"), 0);
    EXPECT_EQ(SoundLog::CountOn("Level", "FailSFX"), 0);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "NearlyThere"), 1);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "HurryUp"), 0);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "OutOfTime"), 0);
    EXPECT_EQ(f.Obj("LoseText"), nullptr);
    EXPECT_EQ(f.Obj("TryAgainScreen"), nullptr);
}

TEST(LevelTimer, LandingExactlyOnZeroPlaysNoFailSound) {
    LevelFixture f(10, 1);
    // One frame's worth of time is left, so the next step subtracts equal numbers and ends on
    // exactly 0. The caption needs a time below zero and therefore comes a frame later.
    f.level().currentTime = Time::deltaTime;
    f.h.Step();
    EXPECT_EQ(f.level().currentTime, 0.0f);
    EXPECT_EQ(SoundLog::CountOn("Level", "FailSFX"), 0);
    EXPECT_EQ(f.Obj("LoseText"), nullptr);
    f.h.Step();
    EXPECT_NE(f.Obj("LoseText"), nullptr);
    EXPECT_TRUE(f.level().timesound2);
    f.h.Advance(0.6f);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "OutOfTime"), 1);
    EXPECT_EQ(SoundLog::CountOn("Level", "FailSFX"), 0);
}

TEST(LevelScreens, ContinueRetryAndExit) {
    {
        LevelFixture f(60, 1);
        f.level().CompleteLevel(1);
        // The continue button appears only at the end of the sequence, so the click has to wait
        // for it.
        f.h.Advance(6);
        ScopedLogCapture log;
        ASSERT_TRUE(Widgets::Click(f.Obj("ContinueButton")));
        EXPECT_TRUE(f.gm().hasShownCompleteMask);
        // The button is switched off by the click, so a second tap cannot start another load.
        EXPECT_FALSE(Widgets::Interactable(f.wellDone().ContinueBttn.get()));
        f.h.Advance(1.2f);
        EXPECT_TRUE(log->Contains("Scene \"Loading\" loaded"));
        EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigameSelection");
        EXPECT_EQ(f.gm().SceneToLoad, "MinigameSelection");
    }
    {
        LevelFixture f(60, 1);
        f.level().ShowTryAgainScreen();
        // A low value on purpose: more than 59 seconds after the retry can only come from a
        // reloaded level.
        f.level().currentTime = 5;
        ASSERT_TRUE(Widgets::Click(f.Obj("RetryButton")));
        f.h.Step(2);
        EXPECT_EQ(SceneManager::ActiveSceneName(), kSweets);
        EXPECT_EQ(f.Obj("TryAgainScreen"), nullptr);
        EXPECT_GT(f.level().currentTime, 59.0f);  // a fresh run
        f.level().ShowTryAgainScreen();
        ScopedLogCapture log;
        ASSERT_TRUE(Widgets::Click(f.Obj("ExitButton")));
        f.h.Advance(0.7f);
        EXPECT_TRUE(log->Contains("Scene \"Loading\" loaded"));
        EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigameSelection");
    }
}

// A won run's stars come with the well-done screen, 3.1 s after "Well done!": until then home
// hides and the back key waits, so leaving under the caption does not throw the win away. With
// no end screen after it, home comes back.
TEST(LevelScreens, HomeAndTheBackKeyWaitUnderTheWinCaption) {
    for (bool endScreen : {true, false}) {
        SCOPED_TRACE(endScreen ? "the well-done screen follows" : "no end screen follows");
        LevelFixture f(60, 2);
        // Starts the win caption alone, as a controller does before it completes the level, so
        // both endings can be tried after it.
        f.level().StartRoutine(f.level().ShowText());
        f.h.Step();
        EXPECT_NE(f.Obj("WinText"), nullptr);
        EXPECT_EQ(f.Obj("HomeButton"), nullptr);
        f.h.BackKey();
        // A second is longer than the 0.7 s that leaving takes below, so a back key that worked
        // would show here.
        f.h.Advance(1);
        EXPECT_EQ(SceneManager::ActiveSceneName(), kSweets) << "the back key left before the win's stars";
        // 3.2 s in all, just past the caption's 3.1 s.
        f.h.Advance(2.2f);
        if (!endScreen) {
            EXPECT_EQ(f.Obj("WinText"), nullptr);
            ASSERT_NE(f.Obj("HomeButton"), nullptr) << "no way home once the caption went";
            f.h.BackKey();
            // The same key now leaves, so the wait ended with the caption.
            f.h.Advance(0.7f);
            EXPECT_EQ(SceneManager::ActiveSceneName(), "MinigameSelection");
            continue;
        }
        f.level().CompleteLevel(5);
        f.h.Step();
        // Home stays hidden when the end screen takes over, right up to the continue button.
        EXPECT_EQ(f.Obj("HomeButton"), nullptr);
        ASSERT_TRUE(f.h.RunUntil([&] { return f.Obj("ContinueButton") != nullptr; }, 10));
        EXPECT_EQ(f.gm().currentStars, 2);
    }
}

// The continue hint comes with the continue button, the first time only; the rate prompt once.
TEST(LevelScreens, WellDoneShowsTheHintWithContinueOnceAndTheRatePromptOncePerInstall) {
    LevelFixture f(60, 1);
    f.level().CompleteLevel(1);
    f.h.Step();
    // The hint points at the continue button, so it must not show before the button is there.
    EXPECT_FALSE(f.Shown(f.wellDone().Mask));
    EXPECT_TRUE(f.Shown(f.wellDone().RateUs));
    EXPECT_TRUE(f.gm().shownRateMe_Minigame);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.Obj("ContinueButton") != nullptr; }, 8));
    EXPECT_TRUE(f.Shown(f.wellDone().Mask));
    f.gm().hasShownCompleteMask = true;  // as continue sets it
    // Clearing this flag lets the completion sequence run a second time in the same scene. The
    // mask is hidden by hand too, so that if it shows again it was the second run that showed it.
    f.level().completed = false;
    f.wellDone().Mask->SetActive(false);
    f.level().CompleteLevel(1);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.Obj("ContinueButton") != nullptr; }, 8));
    // Five more seconds leave time for a hint that would come late.
    f.h.Advance(5);
    EXPECT_FALSE(f.Shown(f.wellDone().Mask));
}

namespace {
// A controller that drives the countdown with the second form only.
class TimerDriven : public LevelManager {
public:
    // Replaces the base update without calling it, so Timer() alone moves the countdown.
    void Update() override { Timer(); }
};
}  // namespace

TEST(LevelTimer, TheSecondFormEndsInTheLoseCaptionOnce) {
    CoreFixture f;
    // Built by hand because the level has to be a TimerDriven. Its time and the scene's reference
    // to it are set before the interface is built from them.
    SceneCatalogue::Register("Timer Form", [] {
        ReferenceManager& refs = SceneKit::MainCamera();
        SceneObject& obj = SceneObject::Create("Level");
        auto& level = obj.AddComponent<TimerDriven>();
        level.OverallTime = 1;
        refs.Level = obj;
        LevelUI::Build(refs, level);
    });
    f.Boot();
    f.h.LoadScene("Timer Form");
    f.h.Step();
    auto* level = SceneObject::Find("Level")->GetComponent<TimerDriven>();
    // Half of the one second is gone, so the bar stands at about half.
    f.h.Advance(0.5f);
    EXPECT_NEAR(Widgets::GetFill(SceneObject::Find("T_Progress")), 0.5f, 0.05f);
    f.h.Advance(0.6f);
    EXPECT_LE(level->currentTime, 0.0f);
    EXPECT_NE(SceneObject::Find("LoseText"), nullptr);
    EXPECT_EQ(SoundLog::Count("FailSFX"), 0);  // this form plays no sounds
    f.h.Advance(3.2f);
    EXPECT_NE(SceneObject::Find("TryAgainScreen"), nullptr);
    // Timer() is called again in the frames after zero, so a single event shows that the failure
    // is handled once.
    EXPECT_EQ(f.h.analytics().CountEvents("Level"), 1);
}

// The store never holds a win without its stars: a save while the stars fly in (a quit, a pause)
// carries them, the end of the sequence saves at once without waiting for a loading scene, and
// a sequence cut short still gives them.
TEST(LevelCompletion, TheWinIsSavedWithItsStarsWhateverEndsTheScreen) {
    LevelFixture f(60, 2);
    f.gm().currentStars = 1;
    f.level().CompleteLevel(5);
    // Half a second in, the win is counted but its stars are still pending.
    f.h.Advance(0.5f);
    f.gm().OnApplicationPause(true);  // mid-sequence: the counter is up, the stars not yet added
    EXPECT_EQ(f.gm().currentStars, 1);
    EXPECT_EQ(f.h.prefs().GetInt("currentMediumWins"), 1);
    // A save writes the stars held plus those pending: 1 + 2 = 3, while the singleton itself still
    // holds 1.
    EXPECT_EQ(f.h.prefs().GetInt("Current Stars"), 3) << "a save holds the win's stars with its counter";
    const int saves = f.h.prefs().saveCount;
    ASSERT_TRUE(f.h.RunUntil([&] { return f.Obj("ContinueButton") != nullptr; }, 10));
    f.h.Step(2);
    EXPECT_EQ(f.gm().currentStars, 3);
    // Pending stars must be back at zero once added, or the next save would count them twice.
    EXPECT_EQ(f.gm().pendingStars, 0);
    EXPECT_GT(f.h.prefs().saveCount, saves) << "saved when the stars are in, not at the next loading scene";
    EXPECT_EQ(f.h.prefs().GetInt("Current Stars"), 3);

    // Left half-way (the scene reloaded): the stars are kept, once.
    f.gm().currentStars = 10;
    // A fresh level, so that its completion runs a new sequence.
    f.h.LoadScene(kSweets);
    f.h.Step();
    f.level().CompleteLevel(5);
    f.h.Advance(0.5f);
    // Reloading cuts the sequence off before its stars are added. They must still arrive, and only
    // once: 10 + 2 = 12.
    f.h.LoadScene(kSweets);
    f.h.Step(2);
    EXPECT_EQ(f.gm().currentStars, 12);
    EXPECT_EQ(f.gm().pendingStars, 0);
}
