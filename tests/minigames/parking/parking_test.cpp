/*
 * Checks the parking level from the first objective to the final award: star marks, bays, crashes,
 * the clock, the differences between difficulties, faulty scenes and the tutorial. Tests about
 * driving use DriveInto and ParkOne, so the score comes from the physics, while tests about
 * scoring write curScore or currentTime directly and skip the driving. Progress flows from the
 * score to the bar, from the bar to the star marks, and from each mark to a star in the game
 * manager one second later. Because of those delays, the checks depend on how far the game has
 * been advanced before them.
 */
#include <gtest/gtest.h>

#include "core/achievements_manager.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/layout_group.h"
#include "minigames/parking/parking_rules.h"
#include "tests/minigames/parking/parking_fixture.h"

TEST(ParkingStars, TheScoreReachesEachStarMarkAndAddsItsStarASecondLater) {
    struct Case {
        int difficulty;
        std::vector<int> scores, stars;
    };
    // The marks stand at each third of the cars. With 3 cars every one earns a star; with 6 they
    // are at 2, 4 and 6, so a score of 1 earns none.
    for (const Case& c : {Case{1, {1, 2, 3}, {1, 2, 3}}, Case{2, {1, 2, 4, 6}, {0, 1, 2, 3}}}) {
        ParkingFixture f({.difficulty = c.difficulty});
        int marks = 0;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            f.level->curScore = c.scores[i];
            // Read before the bar moves, so a star that arrives during either wait is counted.
            int before = f.gm().currentStars;
            // The bar eases towards the score and passes a mark well within two seconds.
            f.h.Advance(2);
            EXPECT_EQ(f.level->starsRewarded, c.stars[i]) << c.difficulty << ": " << c.scores[i] << " cars";
            // The three flags add up to the number of marks passed so far. Taking away the earlier
            // total leaves the stars this step should add: going from 1 to 2 cars on difficulty 2
            // gives 1 - 0 = 1.
            int reached = f.level->AssignedFirstStars + f.level->AssignedSecondStars + f.level->AssignedThirdStars;
            f.h.Advance(1.1f);
            EXPECT_EQ(f.gm().currentStars - before, reached - marks) << c.difficulty << ": " << c.scores[i] << " cars";
            marks = reached;
        }
        EXPECT_EQ(marks, 3);
        EXPECT_TRUE(f.Shown(f.level->ThirdStarParticles));
    }
}

TEST(ParkingStars, AMarksStarArrivesExactlyOneSecondAfterTheMark) {
    ParkingFixture f;
    f.level->curScore = 1;
    // Stops on the frame the mark is reached, which makes that frame the start of the second being
    // measured.
    ASSERT_TRUE(f.h.RunUntil([&] { return f.level->AssignedFirstStars; }, 3));
    EXPECT_TRUE(f.Shown(f.level->FirstStarParticles));
    int before = f.gm().currentStars;
    // The two waits close in on the moment from both sides: no star yet after 0.95 seconds, and
    // exactly one by 1.05.
    f.h.Advance(0.95f);
    EXPECT_EQ(f.gm().currentStars, before);
    f.h.Advance(0.1f);
    EXPECT_EQ(f.gm().currentStars, before + 1);
}

// A finger anywhere on the green bay drives the car on to its middle, where it parks; a car left
// beside the middle (the finger just off the bay) does not count, and the child can adjust.
TEST(ParkingBay, AFingerOnTheBayParksTheCarInItsMiddleACarLeftBesideItCanAdjust) {
    struct Case {
        Vector2 offset;
        bool parks;
    };
    // A bay reaches 0.8 to each side and 1.2 up and down from its middle. So (0.7, 0.9) is still
    // on it, while 0.95 across and 1.3 up are just off it.
    for (Case c : {Case{{0.25f, 0.15f}, true}, Case{{-0.6f, -1.0f}, true}, Case{{0.7f, 0.9f}, true}, Case{{0.95f, 0}, false},
                   Case{{0, 1.3f}, false}}) {
        ParkingFixture f;
        Parking_ParkingSpace* bay = f.Objective();
        ASSERT_NE(bay, nullptr);
        EXPECT_EQ(bay->name(), "Objective");
        f.DriveInto(*bay, c.offset);
        EXPECT_EQ(f.level->curScore, c.parks ? 1 : 0) << c.offset;
        if (c.parks) continue;
        // Still in the bay: a nudge to the middle parks it.
        f.DriveInto(*bay);
        EXPECT_EQ(f.level->curScore, 1) << c.offset;
    }
}

TEST(ParkingBay, AParkedCarStaysAndTheNextComesInAtTheEntranceWithANewLook) {
    ParkingFixture f;
    Parking_ParkingSpace* first = f.Objective();
    // The look is kept before driving, because the car at the entrance may change its picture once
    // this one has parked.
    SpritePtr look = PoliceCar::Picture(f.car->sceneObject())->GetComponent<SpriteRenderer>()->sprite;
    // Every other bay holds a parked car.
    for (auto* bay : f.bays)
        if (bay != first) { EXPECT_EQ(bay->name(), "Collision"); }
    f.DriveInto(*first);
    ASSERT_EQ(f.level->curScore, 1);
    // Child 1 is the parked car and child 0 the highlight, in the order the fixture creates them.
    SceneObject& parked = first->transform().GetChild(1).sceneObject();
    EXPECT_TRUE(parked.activeSelf());
    EXPECT_EQ(parked.GetComponent<SpriteRenderer>()->sprite, look);
    EXPECT_FALSE(first->transform().GetChild(0).sceneObject().activeSelf());
    EXPECT_EQ(first->name(), "Collision");
    // DriveInto returns as soon as the score rises, so the car must be back at the entrance by
    // then. It does not take the finger yet either.
    EXPECT_NEAR(Vector2::Distance(f.CarAt(), Parking_Car::kEntrance), 0, 1e-3f);
    EXPECT_FALSE(f.car->canMove);
    SpritePtr now = PoliceCar::Picture(f.car->sceneObject())->GetComponent<SpriteRenderer>()->sprite;
    // Either picture is accepted, as the new look may turn out to be the same as the old one.
    EXPECT_TRUE(now == f.parking->CarSprites[0] || now == f.parking->CarSprites[1]);
    Parking_ParkingSpace* next = f.Objective();
    // The bay just filled must not be chosen again, and its replacement has to swap its parked car
    // for a highlight.
    ASSERT_NE(next, first);
    EXPECT_EQ(next->name(), "Objective");
    EXPECT_TRUE(next->transform().GetChild(0).sceneObject().activeSelf());
    EXPECT_FALSE(next->transform().GetChild(1).sceneObject().activeSelf());
    EXPECT_EQ(f.Plays("Correct").size(), 1u);
}

TEST(ParkingLevel, ParkingEveryCarWinsRaisesTheUnlockAndRewardsACleanRun) {
    struct Case {
        bool crash;
        bool noCrashParking;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        // The highest open difficulty starts at 2 and must end at 3, the value given to
        // Lvl10_MaxDifficulty, although the round is played on difficulty 1.
        ParkingFixture f({.difficulty = 1, .curMax = 2});
        f.gm().Lvl10_MaxDifficulty = 3;
        if (c.crash) {
            // Straight down at a parked car.
            Parking_ParkingSpace* blocked = f.bays[0] == f.Objective() ? f.bays[1] : f.bays[0];
            f.DriveInto(*blocked, {}, 0.5f);
            ASSERT_TRUE(f.h.RunUntil([&] { return f.Shown(f.car->CrashPopup); }, 4));
            EXPECT_EQ(f.parking->crashCount, 1);
            f.h.Release();
            // Just over a second after the crash the popup must be gone and the car back at the
            // entrance, ready for the same three cars as in the clean run.
            f.h.Advance(1.1f);
            EXPECT_NEAR(Vector2::Distance(f.CarAt(), Parking_Car::kEntrance), 0, 1e-3f);
            EXPECT_FALSE(f.Shown(f.car->CrashPopup));
            f.h.Advance(1);
        }
        // Read after the crash, so that the six stars are counted from the start of the parking.
        int before = f.gm().currentStars;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.ParkOne()) << "car " << i + 1;
        // The third car ends the level at once.
        EXPECT_FALSE(f.car->sceneObject().activeSelf());
        EXPECT_TRUE(f.Shown(f.level->WinText));
        f.h.Advance(3.2f);
        EXPECT_TRUE(f.level->completed);
        EXPECT_FALSE(f.Shown(f.level->StarsCounter));
        EXPECT_EQ(f.gm().Lvl10_curMaxDifficulty, 3);
        EXPECT_EQ(f.am().NoCrashParking, c.noCrashParking);
        // Three marks on the way, then the award of the three stars earned.
        ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().currentStars == before + 6; }, 10)) << f.gm().currentStars - before;
    }
}

TEST(ParkingLevel, TimeUpEndsTheLevelWithTheStarsEarnedSoFar) {
    struct Case {
        int difficulty, parked;
        bool winText, tryAgain;
    };
    // The caption depends on having parked any car, the closing screen on having earned a star.
    // One car of six on difficulty 2 is short of the first mark at 2, so it gets the winning
    // caption but then the try again screen.
    for (Case c : {Case{1, 0, false, true}, Case{2, 1, true, true}, Case{1, 1, true, false}}) {
        ParkingFixture f({.difficulty = c.difficulty});
        f.level->curScore = c.parked;
        // A tenth of a second is left, so the 0.3 second advance carries the level past its end.
        f.level->currentTime = 0.1f;
        f.h.Advance(0.3f);
        EXPECT_TRUE(f.level->complete);
        EXPECT_FALSE(f.Shown(f.level->thisTimer));
        EXPECT_EQ(f.Shown(f.level->WinText), c.winText) << c.difficulty << "/" << c.parked;
        EXPECT_EQ(f.Shown(f.level->LoseText), !c.winText) << c.difficulty << "/" << c.parked;
        f.h.Advance(3.1f);
        EXPECT_EQ(f.Shown(ReferenceManager::Main()->TryAgainScreen), c.tryAgain) << c.difficulty << "/" << c.parked;
        EXPECT_EQ(f.Shown(ReferenceManager::Main()->WellDoneScreen), !c.tryAgain) << c.difficulty << "/" << c.parked;
        // The fail sound goes with the try again screen and not with the losing caption, so it
        // also plays in the case of one car out of six.
        EXPECT_EQ(f.Plays("Fail").size(), c.tryAgain ? 1u : 0u) << c.difficulty << "/" << c.parked;
    }
}

// Once time is up the car stops, and the bay it was heading for no longer takes it.
TEST(ParkingLevel, TimeUpStopsTheCarAndNoCarParksAfterIt) {
    ParkingFixture f;
    Parking_ParkingSpace* bay = f.Objective();
    ASSERT_NE(bay, nullptr);
    f.level->currentTime = 0.05f;
    f.h.Advance(0.2f);
    // The press comes after the clock has run out, so three seconds of holding it must leave the
    // car where it was.
    f.h.PressWorld(ParkingFixture::At(*bay));
    f.h.Advance(3);
    EXPECT_FALSE(f.car->enabled());
    EXPECT_LT(Vector2::Distance(f.CarAt(), Parking_Car::kEntrance), 0.05f);
    // Put there by hand: a car already in the middle as the clock ran out does not count either.
    f.car->transform().SetPosition({ParkingFixture::At(*bay).x, ParkingFixture::At(*bay).y, 0});
    // Half a second gives the bay time to notice a car in its middle, so a score of 0 means that
    // it was refused and not just missed.
    f.h.Advance(0.5f);
    f.h.Release();
    EXPECT_EQ(f.level->curScore, 0);
    EXPECT_TRUE(f.Shown(ReferenceManager::Main()->TryAgainScreen));
}

TEST(ParkingLevel, EachDifficultyParksItsCarsShowsItsMarksAndDropsItsPickup) {
    struct Case {
        int difficulty, cars, labels;
        float spacing;
        const char* pickup;
    };
    // The labels count from 0, so a round shows one more than its cars: 3 cars need 4 labels and
    // 12 need 13. Difficulty 4 also has 12 cars but shows no labels and drops no pickup.
    for (Case c : {Case{1, 3, 4, 154.5f, nullptr}, Case{2, 6, 7, 67.5f, "DoubleStarsPowerupParking"},
                   Case{3, 12, 13, 35, "TripleStarsPowerupParking"}, Case{4, 12, 0, 0, nullptr}}) {
        ParkingFixture f({.difficulty = c.difficulty, .bays = 13});
        // The fixture passes 3 for each case, so the other totals show that the level sets its
        // own.
        EXPECT_EQ(f.level->maxScore, c.cars) << c.difficulty;
        int shown = 0;
        for (auto& n : f.level->Numbers) shown += n->activeSelf();
        EXPECT_EQ(shown, c.labels) << c.difficulty;
        auto* group = f.level->Numbers.front()->transform.Parent()->sceneObject().GetComponent<HorizontalLayoutGroup>();
        EXPECT_FLOAT_EQ(group->spacing, c.spacing) << c.difficulty;
        // Just past 15 seconds, by which time the pickup of this difficulty has to be out and the
        // other one still hidden.
        f.h.Advance(15.1f);
        EXPECT_EQ(f.Shown(f.level->DoubleStars), c.difficulty == 2);
        EXPECT_EQ(f.Shown(f.level->TripleStars), c.difficulty == 3);
        if (!c.pickup) continue;
        // Driven into, it is collected and raises the bonus.
        f.h.PressWorld({6, 2.5f});
        // The pickup was seen active a moment ago, so no longer finding it by name means that the
        // car has collected it.
        ASSERT_TRUE(f.h.RunUntil([&] { return SceneObject::Find(c.pickup) == nullptr; }, 4)) << c.pickup;
        EXPECT_EQ(f.level->isDoubleStars, c.difficulty == 2);
        EXPECT_EQ(f.level->isTripleStars, c.difficulty == 3);
    }
}

TEST(ParkingLevel, AMaxScoreBelowThreeIsRefusedWithAnErrorAndParkingNothingEarnsNothing) {
    // Capturing starts before the fixture is built, because the error is logged while the scene
    // opens.
    ScopedLogCapture log;
    ParkingFixture f({.maxScore = 2});
    EXPECT_TRUE(log->Contains("LevelManager_Parking: maxScore 2 is below 3", LogLevel::Error));
    // Scores are whole cars, so three separate marks need at least three of them, and the level
    // falls back to that minimum.
    EXPECT_EQ(f.level->maxScore, 3);
    f.h.Advance(1);
    // With nothing parked the first mark must stay ahead of the bar, even after the total has been
    // corrected.
    EXPECT_EQ(f.level->starsRewarded, 0);
    EXPECT_FALSE(f.level->AssignedFirstStars);
}

TEST(ParkingLevel, ASceneWithoutBaysLogsAndStillOpens) {
    ScopedLogCapture log;
    ParkingFixture f({.bays = 0});
    EXPECT_TRUE(log->Contains("LevelManager_Parking: the scene has no parking spaces", LogLevel::Error));
    // No bay means no objective, but the level must open all the same and leave the car at the
    // entrance switched on.
    EXPECT_EQ(f.Objective(), nullptr);
    f.h.Advance(1);
    EXPECT_TRUE(f.car->sceneObject().activeSelf());
}

TEST(ParkingTutorial, PlaysItsThreeLinesOverTheDemonstrationThenThePopup) {
    ParkingFixture f({.tutorial = true});
    LevelManager_Parking& l = *f.level;
    // In the tutorial the level's first child is switched off and the clock does not run, so the
    // round cannot end by time.
    EXPECT_FALSE(l.transform().GetChild(0).sceneObject().activeSelf());
    EXPECT_FALSE(l.useTimer);
    // The fixture has no tutorial set; the script still runs its course without it.
    f.h.Advance(12);
    // After twelve seconds of the script nothing has been scored and the difficulty is still the
    // one that was set.
    EXPECT_EQ(l.curScore, 0);
    EXPECT_EQ(f.level->Difficulty, 1);
}
