/*
 * Plays whole stretches of the driving level: obstacles touched in order, the finish line, running
 * out of time and the tutorial. The car's contacts raise the level's curScore, and the finish
 * counts once that reaches scoreToComplete, which the fixture's Obstacles helper sets to the
 * number of obstacles it makes. Tests that need a mismatch set scoreToComplete themselves or place
 * an obstacle without the helper. Most waits are on game state through RunUntil, with fixed
 * advances where a delay itself is being checked.
 */
#include <gtest/gtest.h>

#include "core/achievements_manager.h"
#include "engine/log.h"
#include "engine/time.h"
#include "tests/minigames/driving_test/driving_fixture.h"

TEST(DrivingObstacles, TouchingTheLitOneScoresLightsTheNextAndFlipsItsArrows) {
    std::vector<DT_Obstacle*> obstacles;
    SceneObject *arrowTo1 = nullptr, *arrowTo2 = nullptr;
    DrivingFixture f([&](DrivingFixture& d) {
        // The helper leaves only the first collider enabled, so the others cannot score until
        // their turn comes.
        obstacles = d.Obstacles({{0, -3}, {0, -6}, {0, -9}});
        arrowTo1 = &SceneObject::Create("ArrowTo1");
        arrowTo2 = &SceneObject::Create("ArrowTo2");
        arrowTo2->SetActive(false);
        // Touching the obstacle flips each listed object: the arrow that is on goes off and the
        // one that is off comes on.
        obstacles[0]->obstaclesToDestroy = {Ref<SceneObject>(arrowTo1), Ref<SceneObject>(arrowTo2)};
    });
    auto live = [](DT_Obstacle* o) { return o->GetComponent<BoxCollider2D>()->enabled(); };
    EXPECT_TRUE(live(obstacles[0]));
    EXPECT_FALSE(live(obstacles[1]));
    f.h.PressWorld({0, -12});
    ASSERT_TRUE(f.h.RunUntil([&] { return f.level->curScore == 1; }, 3));
    EXPECT_TRUE(live(obstacles[1]));
    EXPECT_EQ(obstacles[1]->GetComponent<SpriteRenderer>()->color, Color::White());
    EXPECT_FALSE(live(obstacles[2]));
    EXPECT_FALSE(arrowTo1->activeSelf());
    EXPECT_TRUE(arrowTo2->activeSelf());
    // The car pushes on it until it goes half a second later: still one point.
    f.h.Advance(0.45f);
    // Still there at 0.45 s and gone by 0.55 s, which brackets the half-second delay.
    EXPECT_TRUE(obstacles[0]->sceneObject().activeSelf());
    f.h.Advance(0.1f);
    EXPECT_FALSE(obstacles[0]->sceneObject().activeSelf());
    EXPECT_EQ(f.level->curScore, 1);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.level->curScore == 3; }, 6));
    // The last one lights nothing and the score stops at what the finish asks for.
    f.h.Advance(1);
    EXPECT_EQ(f.level->curScore, 3);
}

TEST(DrivingObstacles, OneMissingFromTheLevelsListLogsAndLightsNothing) {
    DT_Obstacle* stray = nullptr;
    // Built with Solid, not Obstacles, so the level's list stays empty while the obstacle itself
    // can be touched.
    DrivingFixture f([&](DrivingFixture&) { stray = &DrivingFixture::Solid("Obstacle", {0, -3}, {3, 0.4f}).AddComponent<DT_Obstacle>(); });
    f.level->scoreToComplete = 1;
    // Opened after the fixture is up, so what it holds comes from the drive and not from loading.
    ScopedLogCapture log;
    f.h.PressWorld({0, -6});
    ASSERT_TRUE(f.h.RunUntil([&] { return f.level->curScore == 1; }, 3));
    EXPECT_TRUE(log->Contains("DT_Obstacle: \"Obstacle\" is not in the level's Obstacles", LogLevel::Error));
}

TEST(DrivingObstacles, FewerThanTheFinishAsksForLogsAndTheCourseStillOpens) {
    // Must be opened before the fixture, because the level reports the mismatch while the scene is
    // starting.
    ScopedLogCapture log;
    DrivingFixture f([](DrivingFixture& d) { d.level->scoreToComplete = 3; });
    EXPECT_TRUE(log->Contains("LevelManager_DrivingTest: 0 obstacles for the 3 the finish line asks for", LogLevel::Error));
    f.Hold({0, -3}, 0.5f);
    EXPECT_LT(f.CarAt().y, -0.5f);
}

TEST(DrivingFinish, TheFinishLineCountsOnlyOnceEveryObstacleIsDone) {
    struct Case {
        bool pickup, crash;
        int stars;
        bool noCrash;
    };
    // A finish is worth 3 stars, or 6 with the double stars pickup. The second case also crashes
    // once, which costs NoCrash but no stars.
    for (Case c : {Case{false, false, 3, true}, Case{true, true, 6, false}}) {
        DrivingFixture f([c](DrivingFixture& d) {
            d.Obstacles({{0, -3}});
            if (c.pickup) DrivingFixture::Solid("DoubleStarsPowerup", {0, -5}, {0.6f, 0.6f});
            DrivingFixture::Solid("FinishLine", {0, -7}, {4, 0.4f});
        });
        if (c.crash) {
            // A cone to the side, hit on the way.
            DrivingFixture::Cone({2, 0});
            f.Hold({4, 0}, 1);
            f.Lift();
            // There is no checkpoint, so the crash sends the car back to the origin. Waiting for
            // control to return lets the next drive start from there, in line with the obstacle
            // and the finish.
            ASSERT_TRUE(f.h.RunUntil([&] { return f.car->movementPossible; }, 4));
        }
        // With the obstacle out of the way the car reaches the finish first: it only bumps it.
        f.level->Obstacles.front()->SetActive(false);
        f.Hold({0, -10}, 2.5f);
        // The car is still enabled and drivable although it has reached the line, because curScore
        // is 0 and the finish asks for 1.
        EXPECT_TRUE(f.car->enabled());
        EXPECT_TRUE(f.car->canMove);
        f.level->Obstacles.front()->SetActive(true);
        f.Lift();
        // Back up through the obstacle, then on to the finish.
        f.Hold({0, 1}, 1.5f);
        f.Lift();
        // Stars are kept outside the scene, so the reward is measured as a gain over this value.
        int before = f.gm().currentStars;
        f.h.PressWorld({0, -10});
        ASSERT_TRUE(f.h.RunUntil([&] { return !f.car->enabled(); }, 6));
        EXPECT_FALSE(f.car->canMove);
        EXPECT_FALSE(f.car->engineAudioSource->enabled());
        EXPECT_EQ(f.level->isDoubleStars, c.pickup);
        EXPECT_TRUE(f.Shown(f.level->WinText));
        // Winning has two stages: the car stops and the win text shows at once, while completed
        // follows within 3.2 s.
        EXPECT_FALSE(f.level->completed);
        f.h.Advance(3.2f);
        EXPECT_TRUE(f.level->completed);
        EXPECT_EQ(f.am().NoCrash, c.noCrash);
        ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().currentStars == before + c.stars; }, 10)) << f.gm().currentStars;
        // The driving test has one level: nothing further unlocks.
        EXPECT_EQ(f.gm().Lvl9_curMaxDifficulty, 1);
    }
}

// Out of time a lap from the finish: the car stops where it is and the finish line, which it
// would have reached, does not turn the try-again screen into a win.
TEST(DrivingFinish, OutOfTimeTheCarStopsAndTheFinishNoLongerCounts) {
    DrivingFixture f([](DrivingFixture& d) {
        // An empty list sets scoreToComplete to 0, so the score is already enough and only the
        // lost time can keep the finish from counting.
        d.Obstacles({});
        DrivingFixture::Solid("FinishLine", {0, -4}, {4, 0.4f});
    });
    f.level->useTimer = true;
    // Set after loading because the fixture's builder switches the timer off. The 0.05 s left runs
    // out within the next advance.
    f.level->currentTime = 0.05f;
    f.h.Advance(0.2f);
    f.Hold({0, -10}, 0.5f);
    EXPECT_FALSE(f.car->enabled());
    EXPECT_FALSE(f.car->engineAudioSource->enabled());
    const Vector2 stopped = f.CarAt();
    // Longer than the 3.2 s a win is given to complete in the test above, so a late win would show
    // up here.
    f.h.Advance(4);
    EXPECT_LT(Vector2::Distance(f.CarAt(), stopped), 0.05f);
    f.Lift();
    EXPECT_TRUE(f.Shown(ReferenceManager::Main()->TryAgainScreen));
    EXPECT_FALSE(f.Shown(f.level->WinText));
    EXPECT_FALSE(f.Shown(ReferenceManager::Main()->WellDoneScreen));
}

TEST(DrivingTutorial, ShowsItsThreeCaptionsWithFourLinesThenThePopup) {
    DrivingFixture f(
        [](DrivingFixture& d) {
            // Loops over the addresses of the level's fields so that each gets its own object.
            // They start hidden, so whatever is visible later was switched on by the tutorial.
            for (auto* ref : {&d.level->TutText1, &d.level->TutText2, &d.level->TutText3, &d.level->TutorialPopup, &d.level->Tutorial}) {
                SceneObject& o = SceneObject::Create("Tut");
                o.SetActive(false);
                *ref = o;
            }
            d.level->DrivingTest1 = TestClip("DT1");
            d.level->DrivingTest2 = TestClip("DT2");
            d.level->DrivingTest3 = TestClip("DT3");
            d.level->DrivingTest4 = TestClip("DT4");
        },
        "Driving Fixture", true);
    LevelManager_DrivingTest& l = *f.level;
    EXPECT_FALSE(l.useTimer);
    EXPECT_FALSE(f.Shown(l.player));
    // The child is found by position, so this depends on the order in which the builder puts
    // objects under the level.
    EXPECT_FALSE(l.transform().GetChild(1).sceneObject().activeSelf());
    EXPECT_TRUE(f.Shown(l.Tutorial));
    const float start = Time::time();
    f.h.Advance(1.05f);
    EXPECT_TRUE(f.Shown(l.TutText1));
    // The advances add up to looks at 1.05, 8.05, 13.05 and 15.55 s after start.
    f.h.Advance(7);
    EXPECT_FALSE(f.Shown(l.TutText1));
    EXPECT_TRUE(f.Shown(l.TutText2));
    f.h.Advance(5);
    EXPECT_TRUE(f.Shown(l.TutText3));
    EXPECT_FALSE(f.Shown(l.TutorialPopup));
    f.h.Advance(2.5f);
    EXPECT_TRUE(f.Shown(l.TutorialPopup));
    // Seconds after start. The lines at 2 and 5 both fall between the first two looks, which is
    // how four lines fit three captions.
    const float expected[] = {2, 5, 8, 13};
    const char* lines[] = {"DT1", "DT2", "DT3", "DT4"};
    for (int i = 0; i < 4; ++i) {
        auto at = f.Plays(lines[i]);
        // Each line must play exactly once; stopping here on a miss also keeps at[0] from reading
        // an empty list.
        ASSERT_EQ(at.size(), 1u) << lines[i];
        EXPECT_NEAR(at[0] - start, expected[i], 0.05f) << lines[i];
    }
}
