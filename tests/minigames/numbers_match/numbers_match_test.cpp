/*
 * Plays the numbers match level with simulated presses and drags, then checks what the child sees,
 * hears and earns. In a normal round the fixture deals five cars, and Drag, Park and ParkAll carry
 * them to their bays while the tests read the level's lists, drawing orders, sounds and clock.
 * Parking moves a car from ObjectiveCars to CarsPlaced, and parking the last one starts the
 * celebration, which ends in completion, unlocks and stars. Timings are differences of game time
 * measured from a noted moment, so that moment has to be read before the waiting starts.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/reference_manager.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/time.h"
#include "tests/minigames/numbers_match/numbers_match_fixture.h"

TEST(NumbersMatchStart, TheBaysShowNumbersThenSumsAndTheCarsAlwaysDigits) {
    // Difficulty 1 labels the bays with plain numbers and difficulty 2 with sums. The spoken sums
    // line must play once on difficulty 2 and not at all on 1.
    for (int difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty);
        NumbersFixture f({.difficulty = difficulty});
        f.h.Step();
        EXPECT_EQ(NumbersFixture::Shown(f.level().Numbers), difficulty == 1);
        for (auto& sum : f.level().Additions) EXPECT_EQ(NumbersFixture::Shown(sum), difficulty == 2) << sum->name();
        EXPECT_EQ(f.Plays("numbers_sums").size(), difficulty == 2 ? 1u : 0u);
        auto cars = f.Cars();
        ASSERT_EQ(cars.size(), static_cast<size_t>(NumbersMatchScene::kCars));
        // A set drops duplicates, so two cars dealt to the same point would leave fewer places
        // than cars.
        std::set<std::pair<float, float>> places;
        for (int n = 1; n <= NumbersMatchScene::kCars; ++n) {
            MatchCar& car = f.Car(n);
            // Car numbers start at 1 and the sprite list at 0, so car 3 must show numbers[2],
            // whatever the bays show.
            EXPECT_EQ(car.transform().Find("Number")->sceneObject().GetComponent<SpriteRenderer>()->sprite,
                      f.level().numbers[static_cast<size_t>(n - 1)]);
            places.insert({NumbersFixture::Where(car).x, NumbersFixture::Where(car).y});
        }
        EXPECT_EQ(places.size(), cars.size()) << "two cars share a starting place";
    }
}

TEST(NumbersMatchDrag, ACarFollowsTheFingerButNeverLeavesTheBox) {
    NumbersFixture f;
    MatchCar& car = f.Car(3);
    // Passing false keeps the finger down, so the following moves continue the same drag.
    f.Drag(car, {7.5f, 0}, false);
    EXPECT_NEAR(NumbersFixture::Where(car).x, 7.5f, 0.01f);
    EXPECT_EQ(car.transform().Rotation(), 0);
    f.h.DragToWorld({9, 0}, 0.3f);
    // The finger goes on to x = 9, but the car has to stop somewhere between 7.5 and 8.
    EXPECT_LT(NumbersFixture::Where(car).x, 8);
    EXPECT_GT(NumbersFixture::Where(car).x, 7.5f);
    const float lastX = NumbersFixture::Where(car).x;
    f.h.DragToWorld({9, -6}, 0.2f);
    // Sliding the finger down along x = 9 must not shift the car sideways at all, hence the exact
    // comparison with the stopped position.
    EXPECT_EQ(NumbersFixture::Where(car).x, lastX);
    f.h.ReleaseWorld({9, -6});
    // Letting go outside the box parks nothing, so the car can still be picked up.
    EXPECT_TRUE(car.canBeMoved);
}

// Each car has three layers, the body, its number and its tick, with consecutive orders: 4, 5, 6
// in the finger, 1, 2, 3 at rest and -2, -1, 0 once parked. The ranges do not overlap, so a whole
// car is drawn above or below another. ParkAll relies on this too, as it recognises the held car
// by its body order of 4.
TEST(NumbersMatchDrag, TheCarInTheFingerIsDrawnOverTheOthersAndParkedCarsUnder) {
    NumbersFixture f;
    f.Drag(f.Car(2), {0, 1}, false);
    for (MatchCar* c : f.Cars()) {
        bool held = c->carNum == 2;
        EXPECT_EQ(NumbersFixture::Order(*c), held ? 4 : 1) << c->carNum;
        EXPECT_EQ(NumbersFixture::Order(*c, "Number"), held ? 5 : 2) << c->carNum;
        EXPECT_EQ(NumbersFixture::Order(*c, "Tick"), held ? 6 : 3) << c->carNum;
    }
    f.h.ReleaseWorld({0, 1});
    f.Park(1);
    f.Drag(f.Car(4), {0, 1}, false);
    EXPECT_EQ(NumbersFixture::Order(f.Car(1)), -2);
    EXPECT_EQ(NumbersFixture::Order(f.Car(1), "Number"), -1);
    EXPECT_EQ(NumbersFixture::Order(f.Car(1), "Tick"), 0);
    // Car 2 was let go away from its bay, so it must be back at the resting order instead of
    // keeping the raised one.
    EXPECT_EQ(NumbersFixture::Order(f.Car(2)), 1);
    EXPECT_EQ(NumbersFixture::Order(f.Car(4)), 4);
}

TEST(NumbersMatchPark, AWrongBayKeepsTheCarWhereItWasLeftItsOwnParksIt) {
    NumbersFixture f;
    MatchCar& car = f.Car(2);
    // The point lies 0.5 from the middle of bay 3 (0.3 across, 0.4 up), so a car that snapped to
    // the wrong bay would fail the distance check below.
    const Vector2 wrong = NumbersFixture::Where(f.Bay(3)) + Vector2{0.3f, 0.4f};
    f.Drag(car, wrong);
    f.h.Step();
    EXPECT_TRUE(car.canBeMoved);
    EXPECT_NEAR(Vector2::Distance(NumbersFixture::Where(car), wrong), 0, 0.01f);
    EXPECT_TRUE(f.Plays("chime").empty());

    // A near miss still parks: the car only has to overlap its bay.
    f.Drag(car, NumbersFixture::Where(f.Bay(2)) + Vector2{1.5f, 1.2f});
    EXPECT_FALSE(car.canBeMoved);
    // The car was dropped 1.5 across and 1.2 up from the middle, so exact equality proves that it
    // was moved on to the bay's own position.
    EXPECT_EQ(NumbersFixture::Where(car), NumbersFixture::Where(f.Bay(2)));
    EXPECT_FALSE(car.GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(f.Bay(2).GetComponent<Collider2D>()->enabled());
    EXPECT_EQ(car.transform().Find("Tick")->sceneObject().GetComponent<ClipPlayer>()->CurrentClip(), "TickPopIn");
    EXPECT_EQ(f.Plays("chime").size(), 1u);
    // Two drags have been made by now, so at least two horns are expected. The chime count is
    // exact, because the wrong bay must not add one.
    EXPECT_GE(f.Plays("horn").size(), 2u);
    ASSERT_EQ(f.level().CarsPlaced.size(), 1u);
    EXPECT_EQ(f.level().CarsPlaced[0], &car.sceneObject());
    // The car changes lists instead of being in both: one placed and four left make the five that
    // were dealt.
    EXPECT_EQ(f.level().ObjectiveCars.size(), 4u);
    // A parked car stays put.
    f.Drag(car, {0, 2});
    EXPECT_EQ(NumbersFixture::Where(car), NumbersFixture::Where(f.Bay(2)));
}

TEST(NumbersMatchFinish, EveryCarParkedBouncesFanfaresAndCompletes) {
    NumbersFixture f;
    f.ParkAll();
    f.h.Step();
    // The last car has parked and one more frame has run. The fanfare, caption and completion
    // times below are all measured from here.
    const float finished = Time::time();
    EXPECT_FALSE(f.level().useTimer);
    for (MatchCar* c : f.Cars()) {
        auto* animator = c->GetComponent<Animator>();
        EXPECT_TRUE(animator->enabled());
        EXPECT_EQ(animator->CurrentState(), "CarFinal");
        EXPECT_FALSE(c->transform().GetChild(1).sceneObject().activeSelf());
    }
    // Won: home waits for the well-done screen, through the bounce and the caption.
    EXPECT_EQ(SceneObject::Find("HomeButton"), nullptr);
    // Pressing back during the celebration must not cut it short: the caption, fanfares and
    // completion are still expected afterwards.
    f.h.BackKey();
    ASSERT_TRUE(f.h.RunUntil([&] { return NumbersFixture::Shown(f.level().WinText); }, 3));
    EXPECT_EQ(SceneObject::Find("HomeButton"), nullptr);
    auto fanfares = f.Plays("fanfare");
    ASSERT_GE(fanfares.size(), 2u);
    EXPECT_NEAR(fanfares[0] - finished, 1.2f, 0.05f);
    EXPECT_NEAR(fanfares[1] - finished, 2.4f, 0.05f);
    EXPECT_FALSE(f.level().completed);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.level().completed; }, 3.3f));
    // Completion comes about 5.6 seconds after the last car: 2.5 up to the caption and 3.1 more.
    // The 3.3 second limit above counts from the caption, so it covers only the second part.
    EXPECT_NEAR(Time::time() - finished, 2.5f + 3.1f, 0.1f);
    EXPECT_FALSE(NumbersFixture::Shown(f.level().thisTimer));
    EXPECT_TRUE(f.h.RunUntil([&] { return f.gm().currentStars == 1; }, 10));
}

TEST(NumbersMatchFeats, ParkingEveryCarInUnderFiveSecondsIsAFeat) {
    // The wait comes before the first drag but counts towards the time. Without it, five drags of
    // 0.3 seconds take 1.5 plus a few frames, well under five; with it the limit has gone before a
    // car moves.
    for (float wait : {0.0f, 5.0f}) {
        SCOPED_TRACE(wait);
        NumbersFixture f;
        f.h.Advance(wait);
        f.ParkAll();
        ASSERT_TRUE(f.h.RunUntil([&] { return f.level().completed; }, 8));
        EXPECT_EQ(f.am().matchCar_Under5, wait == 0);
    }
}

TEST(NumbersMatchUnlock, EveryCompletionOpensTheNextDifficultyUpToTheSecond) {
    struct Case {
        int difficulty, curMax, after;
    };
    // All four cases end at 2: a win raises 1 to 2, whichever difficulty was played, and leaves 2
    // as it is instead of going on to 3.
    for (Case c : {Case{1, 1, 2}, Case{1, 2, 2}, Case{2, 1, 2}, Case{2, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " of " + std::to_string(c.curMax));
        NumbersFixture f({.difficulty = c.difficulty, .curMax = c.curMax});
        f.ParkAll();
        ASSERT_TRUE(f.h.RunUntil([&] { return f.level().completed; }, 8));
        EXPECT_EQ(f.gm().Lvl5_curMaxDifficulty, c.after);
    }
}

TEST(NumbersMatchClock, RunningOutFreezesTheCarsAndFails) {
    NumbersFixture f;
    // One car is parked first so that running out of time is tested with both a parked car and
    // waiting ones.
    f.Park(1);
    f.level().currentTime = 1;
    ASSERT_TRUE(f.h.RunUntil([&] { return f.level().currentTime <= 0; }, 2));
    f.h.Step();
    EXPECT_FALSE(f.Car(1).EngineAS->enabled());
    // The loop starts at 2 because parking has already switched off the collider of car 1.
    for (int n = 2; n <= NumbersMatchScene::kCars; ++n) EXPECT_FALSE(f.Car(n).GetComponent<Collider2D>()->enabled()) << n;
    const Vector2 at = NumbersFixture::Where(f.Car(2));
    f.Drag(f.Car(2), {0, 0});
    EXPECT_EQ(NumbersFixture::Where(f.Car(2)), at);
    EXPECT_TRUE(f.h.RunUntil([] { return NumbersFixture::Shown(ReferenceManager::Main()->TryAgainScreen); }, 5));
    EXPECT_FALSE(f.level().completed);
    EXPECT_EQ(f.gm().currentStars, 0);
}

TEST(NumbersMatchTutorial, CaptionsInTurnThenThePopupWithNoCarToPlay) {
    NumbersFixture f({.tutorial = true});
    const float start = Time::time();
    auto& level = f.level();
    EXPECT_TRUE(f.Cars().empty());
    EXPECT_FALSE(level.useTimer);
    EXPECT_TRUE(NumbersFixture::Shown(level.TutorialGO));
    struct Step {
        float at;
        // A pointer to member lets one loop watch a different level object for each row.
        Ref<SceneObject> LevelManager_NumbersMatch::*shown;
    };
    // The times count from the start, but each wait begins where the previous one ended. The
    // longest gap is 4 seconds, from 1 to 5, so a limit of 5 is enough.
    for (Step s : {Step{1, &LevelManager_NumbersMatch::TutText1}, Step{5, &LevelManager_NumbersMatch::TutText2},
                   Step{8, &LevelManager_NumbersMatch::TutText3}, Step{10, &LevelManager_NumbersMatch::TutorialPopup}}) {
        ASSERT_TRUE(f.h.RunUntil([&] { return NumbersFixture::Shown(level.*s.shown); }, 5));
        EXPECT_NEAR(Time::time() - start, s.at, 0.05f);
    }
    EXPECT_FALSE(NumbersFixture::Shown(level.TutText2));
    struct Line {
        const char* id;
        float at;
    };
    // The third line is spoken at 8.5, half a second after its caption appears at 8.
    for (Line l : {Line{"numbers_tut_0", 1}, Line{"numbers_tut_1", 5}, Line{"numbers_tut_2", 8.5f}}) {
        auto plays = f.Plays(l.id);
        ASSERT_EQ(plays.size(), 1u) << l.id;
        EXPECT_NEAR(plays[0] - start, l.at, 0.05f) << l.id;
    }
    EXPECT_FALSE(NumbersFixture::Shown(ReferenceManager::Main()->TryAgainScreen));
}

TEST(NumbersMatchBrokenScene, BadDataLogsOneErrorLosesNoCarAndTheSceneStillRuns) {
    {
        SCOPED_TRACE("a difficulty with no cars");
        ScopedLogCapture log;
        NumbersFixture f({.difficulty = 7});
        EXPECT_EQ(log->Count("difficulty 7 has no cars"), 1);
        EXPECT_TRUE(f.Cars().empty());
        // With no cars the round cannot be won, so the clock is cut to half a second to show that
        // the level still runs to its end.
        f.level().currentTime = 0.5f;
        EXPECT_TRUE(f.h.RunUntil([] { return NumbersFixture::Shown(ReferenceManager::Main()->TryAgainScreen); }, 5));
    }
    {
        SCOPED_TRACE("too few places to start from");
        ScopedLogCapture log;
        // The first frame deals the cars, so it is held back until the list of starting places has
        // been cut to two.
        NumbersFixture f({}, false);
        f.level().SpawnAreas.resize(2);
        f.h.Step();
        EXPECT_EQ(log->Count("places to start from"), 1);
        EXPECT_EQ(f.Cars().size(), static_cast<size_t>(NumbersMatchScene::kCars));
        // Five cars on two places must overlap. ParkAll copes because it takes whichever car the
        // press picked up and drives it to that car's own bay.
        f.ParkAll();
        EXPECT_TRUE(f.h.RunUntil([&] { return f.level().completed; }, 8));
    }
}

TEST(NumbersMatchSunflower, TappingTheSunflowerIsAFeat) {
    NumbersFixture f;
    // The flag is checked before the tap as well, so that the tap is what sets it.
    EXPECT_FALSE(f.am().numMatch_Sunflower);
    ASSERT_TRUE(f.h.Tap("Sunflower"));
    EXPECT_TRUE(f.am().numMatch_Sunflower);
}
