#include <gtest/gtest.h>

#include <array>

#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/clip_player.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "tests/minigames/colour_lanes/colour_lanes_fixture.h"

TEST(ColourLanesDeal, EachDifficultyDealsItsCarsToTheLanesInTurn) {
    struct Case {
        int difficulty, cars;
        float seconds;
        std::array<size_t, 4> perLane;
    };
    for (Case c : {Case{1, 6, 45, {2, 2, 1, 1}}, Case{2, 12, 60, {3, 3, 3, 3}}, Case{3, 24, 95, {6, 6, 6, 6}}}) {
        SCOPED_TRACE(c.difficulty);
        LanesFixture f({.difficulty = c.difficulty});
        f.Deal();
        EXPECT_EQ(f.level().OverallCars, c.cars);
        EXPECT_EQ(f.level().OverallTime, c.seconds);
        EXPECT_EQ(f.Counter(), "0/" + std::to_string(c.cars));
        for (int i = 0; i < 4; ++i) {
            auto& queue = f.lane(i).LaneQueue;
            EXPECT_EQ(queue.size(), c.perLane[static_cast<size_t>(i)]) << "lane " << i + 1;
            // Only the front car can be touched; the queue stands in its three places, the rest
            // wait off the screen.
            const float places[] = {-3.6f, -5.6f, -7.6f};
            for (size_t k = 0; k < queue.size(); ++k) {
                auto* car = queue[k]->GetComponent<MatchColour_Car>();
                EXPECT_EQ(LanesFixture::Touchable(*car), k == 0) << "lane " << i + 1 << " car " << k;
                EXPECT_NEAR(LanesFixture::Where(*queue[k]).x, k < 3 ? places[k] : -10.0f, 0.01f) << "lane " << i + 1 << " car " << k;
                EXPECT_EQ(car->GetComponent<SpriteRenderer>()->sprite, car->SpriteFor(car->carColour));
                EXPECT_EQ(car->LaneID, i);
            }
        }
    }
}

TEST(ColourLanesDrop, AWrongRoadKeepsTheCarAndTheRightRoadSendsIt) {
    LanesFixture f;
    f.Deal();
    ScopedLogCapture log;
    MatchColour_Car* car = f.Front(0);
    ASSERT_NE(car, nullptr);
    const Vector2 home = LanesFixture::Where(car->sceneObject());

    // Held over a road, the trail reaches its snap point and the road's sign slides there.
    const int wrong = LanesFixture::OtherColour(*car);
    f.Drag(*car, f.SnapOf(wrong, 2), false);
    ASSERT_TRUE(f.level().currentTrail);
    EXPECT_EQ(f.level().currentTrail->transform.Parent(), &car->transform());
    EXPECT_NEAR(f.RoadOf(wrong).Mask->transform.Position().x, f.SnapOf(wrong, 2).x, 0.01f);
    f.h.ReleaseWorld(f.SnapOf(wrong, 2));
    f.h.Step();
    EXPECT_TRUE(log->Contains("WRONG ROAD!"));
    EXPECT_FALSE(f.level().noWrongSelections);
    EXPECT_EQ(f.Front(0), car);
    EXPECT_EQ(LanesFixture::Where(car->sceneObject()), home);
    EXPECT_EQ(f.Counter(), "0/6");
    EXPECT_EQ(f.Plays("uhoh").size(), 1u);
    // Let go, the trail goes and the sign is back at its road's start.
    EXPECT_FALSE(f.level().currentTrail);
    EXPECT_NEAR(f.RoadOf(wrong).Mask->transform.Position().x, 0, 0.01f);

    Ref<SceneObject> sent = car->sceneObject();
    const size_t queued = f.lane(0).LaneQueue.size();
    f.Send(*car);
    EXPECT_TRUE(log->Contains("CORRECT ROAD!"));
    EXPECT_TRUE(car->isMoving);
    EXPECT_FALSE(LanesFixture::Touchable(*car));
    EXPECT_EQ(f.lane(0).LaneQueue.size(), queued - 1);
    EXPECT_EQ(f.Plays("vroom").size(), 1u);
    f.h.Step();
    EXPECT_EQ(f.Counter(), "1/6");
    // The finished road stays, from where the car stood towards the road.
    ASSERT_TRUE(f.level().mainRoad);
    EXPECT_EQ(f.level().mainRoad->transform.Parent(), &f.RoadOf(car->carColour).transform());
    EXPECT_GT(f.level().mainRoad->GetComponent<SpriteRenderer>()->size.x, 1);
    // The next car of the lane moves up and can be touched.
    if (MatchColour_Car* next = f.Front(0)) {
        f.h.Advance(0.6f);
        EXPECT_TRUE(LanesFixture::Touchable(*next));
        EXPECT_NEAR(LanesFixture::Where(next->sceneObject()).x, home.x, 0.01f);
    }
    // The car drives into the lane its road leads to, leaves by that lane's clip and is gone.
    const char* exits[] = {"CompleteBlueLane", "CompletePinkLane", "CompleteRedLane", "CompleteYellowLane"};
    const std::string exit = exits[car->carColour];
    ASSERT_TRUE(f.h.RunUntil([&] { return car->GetComponent<ClipPlayer>()->CurrentClip() == exit; }, 3));
    EXPECT_EQ(car->transform().Parent(), &f.LaneOf(car->carColour).transform());
    EXPECT_TRUE(f.h.RunUntil([&] { return !sent; }, 1.3f));
}

// Each lane writes whether it holds a car when that changes, not every frame: a few minutes of
// play must not push everything else out of the log file.
TEST(ColourLanesLog, EachLaneSaysWhetherItHoldsACarWhenThatChanges) {
    ScopedLogCapture log;
    LanesFixture f;
    f.Deal();
    f.h.Advance(2);
    for (int i = 1; i <= 4; ++i) {
        const std::string lane = "CarSpawnArea (" + std::to_string(i) + ") - ";
        EXPECT_EQ(log->Count(lane + "True"), 1) << lane;
        EXPECT_LE(log->Count(lane + "False"), 1) << lane << "before its first car";
    }
}

TEST(ColourLanesClock, FortyFiveSecondsRunOutAfterTwentyTwoAndAHalf) {
    LanesFixture f;
    f.h.Step();
    ASSERT_EQ(f.level().OverallTime, 45);
    float played = 0;
    ASSERT_TRUE(f.h.RunUntil(
        [&] {
            played += Time::deltaTime;
            return f.level().currentTime <= 0;
        },
        30));
    EXPECT_NEAR(played, 22.5f, 0.05f);
    f.h.Step();
    EXPECT_FALSE(LanesFixture::Shown(f.level().CarsToMatch));
    EXPECT_TRUE(LanesFixture::Shown(f.level().LoseText));
    EXPECT_GE(f.Plays("fail").size(), 1u);
    EXPECT_TRUE(f.h.RunUntil([] { return LanesFixture::Shown(ReferenceManager::Main()->TryAgainScreen); }, 3.3f));
    EXPECT_EQ(f.gm().currentStars, 0);
    EXPECT_EQ(f.gm().Lvl4_curMaxDifficulty, 1);
}

TEST(ColourLanesFinish, TheLastCarStopsTheClockAndTheLevelCompletesThreeSecondsAfter) {
    LanesFixture f;
    f.Deal();
    while (f.level().Cars.size() > 1) {
        MatchColour_Car* car = f.AnyFront();
        ASSERT_NE(car, nullptr);
        f.Send(*car);
        f.h.Step();
    }
    ASSERT_TRUE(f.h.RunUntil([&] { return f.AnyFront() != nullptr; }, 2));
    EXPECT_TRUE(f.level().useTimer);
    f.Send(*f.AnyFront());
    // The clock stops on the release, before the car has driven anywhere.
    EXPECT_FALSE(f.level().useTimer);
    const float stopped = f.level().currentTime;
    f.h.Step();
    EXPECT_EQ(f.Counter(), "6/6");
    EXPECT_TRUE(LanesFixture::Shown(f.level().WinText));
    f.h.Advance(2.9f);
    EXPECT_FALSE(f.level().completed);
    EXPECT_EQ(f.level().currentTime, stopped);
    f.h.Advance(0.3f);
    EXPECT_TRUE(f.level().completed);
    EXPECT_FALSE(LanesFixture::Shown(f.level().CarsToMatch));
    EXPECT_FALSE(LanesFixture::Shown(f.level().thisTimer));
    EXPECT_TRUE(f.h.RunUntil([&] { return f.gm().currentStars == 1; }, 10));
}

TEST(ColourLanesFeats, HalfTimeAndAlwaysRightFollowHowTheRunWent) {
    struct Case {
        const char* name;
        bool pokeRoad, wrongDrop, slow;
        bool halfTime, alwaysRight;
    };
    for (Case c :
         {Case{"clean and quick", false, false, false, true, true}, Case{"a road touched with no trail", true, false, false, true, false},
          Case{"a wrong drop", false, true, false, true, false}, Case{"past half time", false, false, true, false, true}}) {
        SCOPED_TRACE(c.name);
        LanesFixture f;
        f.Deal();
        if (c.pokeRoad) {
            // A tap on a road clears the feat without any car being dropped.
            f.h.TapWorld(f.FarEndOf(Blue));
            EXPECT_FALSE(f.level().noWrongSelections);
        }
        if (c.wrongDrop) f.Drag(*f.Front(0), f.SnapOf(LanesFixture::OtherColour(*f.Front(0))));
        if (c.slow) f.h.RunUntil([&] { return f.level().currentTime < f.level().OverallTime * 0.5f; }, 20);
        EXPECT_EQ(f.SendAll(), 6);
        ASSERT_TRUE(f.h.RunUntil([&] { return f.level().completed; }, 5));
        EXPECT_EQ(f.am().colourMatch_HalfTime, c.halfTime);
        EXPECT_EQ(f.am().colourMatch_AlwaysRight, c.alwaysRight);
    }
}

TEST(ColourLanesUnlock, CompletingTheHighestOpenDifficultyOpensTheNext) {
    struct Case {
        int difficulty, curMax, after;
    };
    for (Case c : {Case{1, 1, 2}, Case{2, 3, 3}, Case{3, 3, 4}}) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " of " + std::to_string(c.curMax));
        LanesFixture f({.difficulty = c.difficulty, .curMax = c.curMax});
        f.Deal();
        f.SendAll();
        ASSERT_TRUE(f.h.RunUntil([&] { return f.level().completed; }, 5));
        EXPECT_EQ(f.gm().Lvl4_curMaxDifficulty, c.after);
    }
}

TEST(ColourLanesTutorial, TheHandShowsTheWayThenThePopupAndNothingIsWon) {
    LanesFixture f({.tutorial = true});
    f.h.Step();
    auto& level = f.level();
    EXPECT_FALSE(level.useTimer);
    EXPECT_TRUE(LanesFixture::Shown(level.Tutorial));
    for (auto& o : level.Gameplay) EXPECT_FALSE(LanesFixture::Shown(o));
    const float start = Time::time();
    f.h.Advance(0.8f);
    EXPECT_FALSE(LanesFixture::Shown(level.TutorialHand));
    f.h.Advance(0.4f);
    for (auto* o : {&level.TutText1, &level.TutorialHand, &level.TutorialMask, &level.TutorialCar}) EXPECT_TRUE(LanesFixture::Shown(*o));
    f.h.Advance(4);
    EXPECT_FALSE(LanesFixture::Shown(level.TutText1));
    EXPECT_TRUE(LanesFixture::Shown(level.TutText2));
    // The cars the scene deals can be sent while the hand shows how; nothing is won by it.
    EXPECT_EQ(f.SendAll(), 6);
    f.h.RunUntil([&] { return LanesFixture::Shown(level.TutText3); }, 8);
    EXPECT_NEAR(Time::time() - start, 11, 0.1f);
    EXPECT_FALSE(LanesFixture::Shown(level.TutText2));
    EXPECT_TRUE(f.h.RunUntil([&] { return LanesFixture::Shown(level.TutorialPopup); }, 4.1f));
    EXPECT_NEAR(Time::time() - start, 15, 0.1f);
    EXPECT_FALSE(level.completed);
    EXPECT_FALSE(LanesFixture::Shown(level.WinText));
    EXPECT_EQ(level.currentTime, level.OverallTime);
    EXPECT_EQ(f.gm().currentStars, 0);
    // Every caption was spoken.
    for (const char* line : {"lanes_tut_1", "lanes_tut_2", "lanes_tut_3"}) EXPECT_EQ(f.Plays(line).size(), 1u) << line;
    ASSERT_FALSE(f.Plays("lanes_tut_1").empty());
    EXPECT_NEAR(f.Plays("lanes_tut_1")[0] - start, 1.75f, 0.05f);
    EXPECT_NEAR(f.Plays("lanes_tut_2")[0] - start, 8, 0.05f);
}

// A car on its way cannot be sent twice, and a tap on a car draws no road: neither may take
// another car's place in the queue or leave a car that never arrives.
TEST(ColourLanesFaults, NeitherADrivingCarNorAPlainTapSendsAnything) {
    LanesFixture f;
    f.Deal();
    ScopedLogCapture log;
    MatchColour_Car* car = f.Front(0);
    f.Send(*car);
    const size_t queued = f.lane(0).LaneQueue.size();
    // Pressed again where it drives, and dragged to its road once more.
    f.h.Step(3);
    f.Drag(*car, f.SnapOf(car->carColour, 3));
    EXPECT_EQ(f.lane(0).LaneQueue.size(), queued);
    EXPECT_EQ(log->Count("CORRECT ROAD!"), 1);

    // The road the last car took is still the one last highlighted; a tap on a car of its colour
    // is no drop on it.
    f.h.Advance(0.6f);
    MatchColour_Car* tapped = f.AnyFront();
    ASSERT_NE(tapped, nullptr);
    tapped->carColour = car->carColour;
    const size_t cars = f.level().Cars.size();
    f.h.TapWorld(LanesFixture::Where(tapped->sceneObject()));
    f.h.Step();
    EXPECT_EQ(f.level().Cars.size(), cars);
    EXPECT_FALSE(tapped->isMoving);
    EXPECT_EQ(log->Count("CORRECT ROAD!"), 1);
    EXPECT_TRUE(log->Contains("WRONG ROAD!"));
}

TEST(ColourLanesBrokenScene, MissingPiecesLogOneErrorAndTheSceneStillRuns) {
    struct Case {
        const char* name;
        void (*breakIt)(LevelManager_MatchColour&);
        const char* error;
    };
    for (Case c : {Case{"no lanes", [](LevelManager_MatchColour& l) { l.Lanes.clear(); }, "no lanes"},
                   Case{"no car template", [](LevelManager_MatchColour& l) { l.CarTemplate = {}; }, "no car template"}}) {
        SCOPED_TRACE(c.name);
        LanesFixture f;
        ScopedLogCapture log;
        c.breakIt(f.level());
        f.h.Advance(2);
        EXPECT_EQ(log->Count(c.error), 1);
        EXPECT_TRUE(f.level().Cars.empty());
        EXPECT_FALSE(f.level().completed);
        EXPECT_TRUE(f.level().useTimer);
        EXPECT_LT(f.level().currentTime, f.level().OverallTime);
    }
}

TEST(ColourLanesBrokenScene, ALaneOfAnotherNameKeepsItsArrivingCarsWhichStillCount) {
    LanesFixture f;
    f.Deal();
    MatchColour_Car* car = f.Front(0);
    MatchColour_Lane& target = f.LaneOf(car->carColour);
    target.sceneObject().SetName("Lane");
    Ref<SceneObject> sent = car->sceneObject();
    f.Send(*car);
    f.h.Advance(4);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->transform.Parent(), &target.transform());
    Vector2 point = LanesFixture::Where(*target.LanePoints.front());
    EXPECT_LT(Vector2::Distance(LanesFixture::Where(*sent), point), 0.5f);
    EXPECT_EQ(f.Counter(), "1/6");
}
