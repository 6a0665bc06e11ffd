// The chase as a level on the real scene: pace and length by difficulty, the end of a run, the
// reward and the unlock, the tutorial script, the themes and broken scene data.
#include <gtest/gtest.h>

#include <set>

#include "core/level_screens.h"
#include "core/widgets.h"
#include "engine/physics/physics2d.h"
#include "engine/time.h"
#include "engine/ui/slider.h"
#include "tests/minigames/runner/runner_fixture.h"

namespace {
// A null reference counts as hidden, and so does an active object under an inactive parent, so the
// tests can ask about optional scene pieces without checking them first.
bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
bool Shown(SceneObject* o) { return o && o->activeInHierarchy(); }
// Reads the chase bar's fill, which needs both the timer object and its Slider to exist; neither
// is checked here.
float Bar(RunnerFixture& f) { return f.level().thisTimer->GetComponent<Slider>()->value(); }

// Lets the course run past the officer untouched: no contacts, held where it is.
void Ghost(RunnerFixture& f) {
    // With its collider off the officer has no floor to stand on, so the body has to be frozen as
    // well or it would fall out of the course.
    f.player().GetComponent<BoxCollider2D>()->SetEnabled(false);
    f.body().SetConstraints(true, true, true);
}
}  // namespace

TEST(RunnerLevel, TheDifficultySetsThePaceAndTheLengthOfTheRun) {
    struct Case {
        int difficulty;
        float speed, seconds;
    };
    // Outside 1 to 3 the scene's own values stand.
    for (Case c : {Case{1, 7.5f, 30}, Case{2, 10, 40}, Case{3, 12.5f, 45}, Case{5, 3, 30}}) {
        RunnerFixture f(RunnerMode{.difficulty = c.difficulty});
        EXPECT_EQ(f.level().Difficulty, c.difficulty);
        // Exact comparison works because 7.5, 10, 12.5 and 3 all have exact float values.
        EXPECT_EQ(f.level().GameSpeed, c.speed) << c.difficulty;
        EXPECT_EQ(f.level().OverallTime, c.seconds) << c.difficulty;
        EXPECT_TRUE(f.level().TimerCompletesMinigame);
        EXPECT_TRUE(Shown(f.level().Criminal));
    }
    // Difficulty 2 runs 40 seconds at speed 10, the chase bar filling from 0 to 1.
    RunnerFixture f(RunnerMode{.difficulty = 2});
    EXPECT_NEAR(Bar(f), 0, 0.01f);
    EXPECT_TRUE(Shown(f.level().YourTurnText));
    f.h.Advance(20);
    // 20 of the 40 seconds have gone, so the bar stands at 20 / 40 = 0.5.
    EXPECT_NEAR(Bar(f), 0.5f, 0.01f);
    EXPECT_EQ(f.level().GameSpeed, 10);
    EXPECT_FALSE(f.player().isDead);
    // About 20 seconds are left at this point; the limit of 21 leaves one to spare.
    ASSERT_TRUE(f.h.RunUntil([&] { return f.level().isFinished; }, 21));
    // The clock is read without taking off a start time, so the tolerance also has to cover the
    // frames stepped while the fixture was built.
    EXPECT_NEAR(Time::time(), 40, 0.2f);
    EXPECT_NEAR(Bar(f), 1, 0.01f);
}

TEST(RunnerLevel, TheLastSecondsStopTheObstaclesHideTheControlsAndTripTheRobber) {
    RunnerFixture f;
    Ghost(f);
    auto& obstacles = f.InTheme<ObstacleSpawner>();
    // The quiet fixture switched obstacle spawning off. Only this spawner is turned back on, and
    // the ghosted officer cannot be tripped by what it brings.
    obstacles.Spawning = true;
    // Skips most of the run: the clock counts down from here, leaving four seconds in which
    // obstacles may come and six in which they may not.
    f.level().currentTime = 10;
    // Which pooled obstacles come out, and when.
    std::vector<bool> out(obstacles.objectPool.size(), false);
    int before = 0, after = 0;
    // A value of -1 means the moment has not been seen yet, so only the first matching frame is
    // recorded for each.
    float dashAt = -1, easedFrom = 0, outOfTime = -1;
    // Both flags start at the opposite of what is expected, so a window that is never sampled
    // fails the test instead of passing it.
    bool buttonsAt2 = false, buttonsAt1 = true;
    // Ten seconds of clock and 3.1 of caption make 13.1, within the limit of 14 seconds at 60
    // frames each. Leaving on completion also makes the time after the loop the moment of
    // completion.
    for (int frame = 0; frame < 60 * 14 && !f.level().completed; ++frame) {
        f.h.Step();
        const float t = f.level().currentTime;
        if (t <= 0 && outOfTime < 0) outOfTime = Time::time();
        for (size_t i = 0; i < out.size(); ++i) {
            const bool now = obstacles.objectPool[i]->activeSelf();
            // Counts only the change from hidden to shown. An obstacle that came out at 7 seconds
            // left and is still in view at 5 is counted once, as before.
            if (now && !out[i]) (t > 6 ? before : after)++;
            out[i] = now;
        }
        // Two buttons must both be up here, while the later window accepts neither: hence "and" in
        // this line and "or" in the next.
        if (t > 1.9f && t < 2) buttonsAt2 = Shown(f.level().JumpButton) && Shown(f.level().DashButton);
        if (t < 1.4f && t > 1.3f) buttonsAt1 = Shown(f.level().JumpButton) || Shown(f.level().DashButton);
        if (dashAt < 0 && f.pose().CurrentState() == "CharDash") {
            dashAt = t;
            easedFrom = f.level().GameSpeed;
        }
        if (t < 2.9f && t > 2.8f) {
            EXPECT_EQ(f.level().Criminal->GetComponent<Animator>()->CurrentState(), "CrimMovementTrack2");
            EXPECT_EQ(f.level().CriminalChildAnim->GetComponent<Animator>()->CurrentState(), "CrimFall");
        }
    }
    EXPECT_GE(before, 1) << "no obstacle came before the last six seconds";
    EXPECT_EQ(after, 0) << "an obstacle came in the last six seconds";
    EXPECT_TRUE(buttonsAt2);
    EXPECT_FALSE(buttonsAt1);
    EXPECT_NEAR(dashAt, 0.35f, 0.02f);
    // The run is at difficulty 1, whose pace is 7.5; the tolerance allows for the easing already
    // done by the frame on which the dash pose is first seen.
    EXPECT_NEAR(easedFrom, 7.5f, 0.6f) << "the first frame of the slow-down";
    EXPECT_LT(f.level().GameSpeed, 0.1f) << "the course eases to a stop";
    EXPECT_EQ(SoundLog::Count("RunnerComplete"), 1);
    // The win caption for 3.1 seconds after the clock ran out, then the level completes, once.
    ASSERT_TRUE(f.level().completed);
    EXPECT_NEAR(Time::time() - outOfTime, 3.1f, 0.05f);
    EXPECT_FALSE(Shown(f.player().StarPanel()));
    f.h.Advance(4);
    EXPECT_TRUE(Shown(ReferenceManager::Main()->WellDoneScreen));
    EXPECT_EQ(f.gm().currentEasyWins, 1);
}

TEST(RunnerLevel, TenStarsDoubleTheRewardNineDoNotAndTheTopLevelUnlocksTheNext) {
    struct Case {
        int stars, difficulty, curMax;
        bool doubled;
        int awarded, curMaxAfter;
    };
    // The reward is 3, or 6 once ten stars are collected. The highest open level rises only when
    // the difficulty played equals it: 1 of 1 gives 2 and 3 of 3 gives 4, but 2 of 3 leaves 3.
    for (Case c : {Case{9, 1, 1, false, 3, 2}, Case{10, 1, 1, true, 6, 2}, Case{10, 2, 3, true, 6, 3}, Case{0, 3, 3, false, 3, 4}}) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars at difficulty " + std::to_string(c.difficulty));
        RunnerFixture f(RunnerMode{.difficulty = c.difficulty});
        f.gm().Slot(11).curMax = c.curMax;
        const int starsBefore = f.gm().currentStars;
        f.player().starsCollected = c.stars;
        // Half a second of clock is enough, since the stars and the open level were set directly
        // above.
        f.level().currentTime = 0.5f;
        ASSERT_TRUE(f.h.RunUntil([&] { return f.level().completed; }, 5));
        EXPECT_EQ(f.level().isDoubleStars, c.doubled);
        EXPECT_EQ(f.gm().Slot(11).curMax, c.curMaxAfter);
        ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().currentStars >= starsBefore + c.awarded; }, 10));
        // The wait before ends as soon as the total is reached; two more seconds would reveal
        // anything paid on top of it.
        f.h.Advance(2);
        EXPECT_EQ(f.gm().currentStars, starsBefore + c.awarded);
    }
}

TEST(RunnerTutorial, TheScriptShowsEachLineDashesThroughTheConeAndEndsInThePopup) {
    RunnerFixture f(RunnerMode{.tutorial = true});
    LevelManager_Runner& level = f.level();
    EXPECT_FALSE(level.useTimer);
    EXPECT_FALSE(Shown(level.character));
    EXPECT_TRUE(Shown(level.Tutorial));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(level.transform().GetChild(i).sceneObject().activeSelf()) << "control group " << i;
    for (auto& theme : level.Themes) EXPECT_FALSE(theme->activeSelf());
    Runner_Player& tutor = *level.TutorialCharacter->GetComponent<Runner_Player>();
    // Gives one digit per tutorial line, 1 for shown and 0 for hidden, so "010" means that only
    // the second is up. One comparison thus also proves the other two hidden.
    auto lines = [&] {
        return std::to_string(Shown(level.TutText1)) + std::to_string(Shown(level.TutText2)) + std::to_string(Shown(level.TutText3));
    };
    EXPECT_EQ(lines(), "100");
    // The waits add up: the checks fall at about 2.2, 2.7, 4.7, 5.7, 7.7 and 7.9 seconds into the
    // script.
    f.h.Advance(2.2f);
    EXPECT_EQ(SoundLog::Count("runner_tut_1"), 1) << "the first line is spoken two seconds in";
    f.h.Advance(0.5f);
    EXPECT_EQ(lines(), "010");
    EXPECT_FALSE(tutor.isDashing);
    f.h.Advance(2);
    EXPECT_TRUE(tutor.isDashing) << "the scripted dash at 4.5 seconds";
    EXPECT_EQ(level.GameSpeed, tutor.DashSpeed);
    // Movers multiply their direction by the level speed, so -1.5 carries this platform left half
    // as fast again as one at -1.
    EXPECT_EQ(level.Plat1->Direction.x, -1.5f);
    EXPECT_EQ(SoundLog::Count("whoosh"), 0) << "the scripted dash makes no sound";
    f.h.Advance(1);
    EXPECT_EQ(lines(), "001");
    EXPECT_EQ(level.Plat4->Direction.x, -1);
    // Difficulty 1 would give 7.5, so a speed of 3 shows that the difficulty's pace was not
    // applied, and also that the dash speed has been put back.
    EXPECT_EQ(level.GameSpeed, 3) << "the tutorial runs at the scene's pace";
    EXPECT_FALSE(Shown(level.TutorialPopup));
    f.h.Advance(2);
    EXPECT_TRUE(Shown(level.TutorialPopup));
    f.h.Advance(0.2f);
    EXPECT_EQ(SoundLog::Count("runner_tut_2"), 1);
    EXPECT_FALSE(tutor.isDead);
    // Play goes on to the chase itself, the tutorial done.
    ASSERT_TRUE(f.h.Tap("TutorialPlayButton"));
    // The level is looked up afresh on each try and may be null while the scene changes, so the
    // reference taken at the top is not used here.
    ASSERT_TRUE(f.h.RunUntil([&] { return LevelManager_Runner::Find() && Shown(LevelManager_Runner::Find()->character); }, 5));
    EXPECT_FALSE(f.gm().Slot(11).tutorial);
}

TEST(RunnerLevel, OneThemeRunsTheOthersStayHidden) {
    std::set<int> seen;
    // Tries seeds 1 to 11 and stops early once both themes have been drawn.
    for (uint64_t seed = 1; seed < 12 && seen.size() < 2; ++seed) {
        RunnerFixture f(RunnerMode{.seed = seed});
        ASSERT_EQ(f.level().Themes.size(), 2u);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(f.level().Themes[static_cast<size_t>(i)]->activeSelf(), i == f.level().rand);
        seen.insert(f.level().rand);
    }
    EXPECT_EQ(seen.size(), 2u) << "both the town and the harbour come up";
}

TEST(RunnerScene, BrokenPiecesLogOneErrorAndTheSceneStillRuns) {
    struct Case {
        const char* what;
        const char* error;
    };
    for (Case c : {Case{"no themes", "no theme to run through"}, Case{"no dash button", "no dash button"},
                   Case{"no platform template", "no platform template"}}) {
        SCOPED_TRACE(c.what);
        // The plain core fixture is used because the runner one steps frames while it is built,
        // and the pieces must be broken after the scene loads but before its first frame.
        CoreFixture core;
        SceneCatalogue::Register(RunnerFixture::Scene(), RunnerScene::Build);
        core.Boot();
        // Marks the tutorial as done so that the chase itself starts.
        core.gm().Slot(11).tutorial = false;
        ScopedLogCapture log;
        core.h.LoadScene(RunnerFixture::Scene());
        auto& level = *LevelManager_Runner::Find();
        // A string copy makes the comparisons below compare text; on the raw pointers they would
        // compare addresses.
        const std::string what = c.what;
        if (what == "no themes") level.Themes.clear();
        if (what == "no dash button") level.DashButton = nullptr;
        // The theme is drawn when the level starts, so the template is removed from every one; the
        // search has to include inactive objects.
        if (what == "no platform template")
            for (auto& t : level.Themes) t->GetComponentInChildren<PlatformSpawner>(true)->standardTemplate = {};
        core.h.Advance(4);
        // Four seconds is some 240 frames, so a count of one also shows that the error is not
        // repeated on each frame.
        EXPECT_EQ(log->Count(c.error), 1);
        EXPECT_EQ(SceneManager::ActiveSceneName(), RunnerFixture::Scene());
        // A run that cannot go on ends in the try-again screen, never a dead end.
        if (what == "no dash button") { EXPECT_TRUE(Shown(level.trippedUI)); }
    }
}

TEST(RunnerScene, QuittingInTheMiddleOfARunKeepsTheStarsEarnedBefore) {
    RunnerFixture f;
    f.gm().currentStars = 17;
    f.gm().SaveAll();
    f.h.Advance(3);
    // Twelve is enough to double a finished run's reward, yet the saved total must stay at 17
    // because this run never completes.
    f.player().starsCollected = 12;
    f.h.world().NotifyQuit();
    EXPECT_EQ(f.h.prefs().GetInt("Current Stars"), 17);
}
