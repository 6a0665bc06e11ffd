/*
 * Drives the police car by finger through DrivingFixture and checks how it moves, crashes, boosts
 * and sounds. A test lays out a small course, presses a world point, then runs time forward with
 * Advance or RunUntil before reading the car and the progress counters. The fixture registers the
 * course as a scene builder, so loading the scene again makes a new car and points f.car at it,
 * while the progress singleton carries over. Settings changed on the car by a test are therefore
 * lost on a reload.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/achievements_manager.h"
#include "core/activities.h"
#include "core/widgets.h"
#include "engine/clip_player.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/minigames/driving_test/driving_fixture.h"

namespace {
// Folds an angle into the range from 0 up to 360. The inner fmod keeps the sign, so -90 becomes
// 270 once a turn is added; 450 becomes 90, then 450 again, and the outer fmod brings it back to
// 90.
float Angle(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }
}  // namespace

TEST(DrivingCar, SpeedFollowsTheFingersDistanceCappedAtFiveUnitsByScene) {
    const char* course = Activities::Get(ActivityId::DrivingTest).scene;
    const char* carPark = Activities::Get(ActivityId::Parking).scene;
    struct Case {
        const char* scene;
        float distance, speed;
    };
    // Speed is 3 per unit of distance on the course and 1.75 in the car park. A finger 2 units
    // away gives 6 and 3.5; one 10 units away counts as 5 and gives 15 and 8.75.
    for (Case c : {Case{course, 2, 6}, Case{course, 10, 15}, Case{carPark, 2, 3.5f}, Case{carPark, 10, 8.75f}}) {
        DrivingFixture f({}, c.scene);
        f.h.PressWorld({c.distance, 0});
        EXPECT_NEAR(f.car->speed, c.speed, 1e-4f) << c.scene << " at " << c.distance;
    }
}

TEST(DrivingCar, DrivesNoseFirstToTheFingerAndStopsWhenItLifts) {
    DrivingFixture f;
    // Below the car, where its nose already points.
    f.Hold({0, -4}, 0.6f);
    Vector2 at = f.CarAt();
    EXPECT_LT(at.y, -1.5f);
    EXPECT_NEAR(at.x, 0, 0.05f);
    EXPECT_NEAR(Angle(f.car->transform().Rotation()), 0, 1);
    // To the right: the car faces it at once and goes that way.
    f.h.MoveWorld({at.x + 4, at.y});
    f.h.Advance(0.3f);
    // At rotation 0 the nose points along -y, so 90 degrees counter-clockwise points it along +x.
    EXPECT_NEAR(Angle(f.car->transform().Rotation()), 90, 2);
    EXPECT_GT(f.CarAt().x, at.x + 0.5f);
    f.Lift();
    // Gives the car time to notice the lift before its resting place is sampled.
    f.h.Step(2);
    Vector2 stopped = f.CarAt();
    f.h.Advance(0.5f);
    EXPECT_NEAR(Vector2::Distance(f.CarAt(), stopped), 0, 1e-3f);
    EXPECT_FALSE(f.car->canMove);
}

TEST(DrivingCar, ACrashFreezesTheCarThenReturnsItToTheLastCheckpoint) {
    struct Case {
        bool checkpoint;
        float returnsAfter;  // seconds from the crash until the car is placed back
        Vector2 at;
        float rotation;
    };
    for (Case c : {Case{true, 2, {0, -2}, 0}, Case{false, 1, {0, 0}, 0}}) {
        // Captured by value because the registered scene builder keeps its own copy of this
        // function.
        DrivingFixture f([c](DrivingFixture&) {
            if (c.checkpoint) DrivingFixture::CheckpointAt({0, -2}, 0);
            DrivingFixture::Cone({0, -5});
        });
        f.h.PressWorld({0, -9});
        ASSERT_TRUE(f.h.RunUntil([&] { return f.Shown(f.car->CrashPopup); }, 3));
        EXPECT_EQ(f.gm().AchievementSpecifics.DrivingTestCrashCount, 1);
        EXPECT_TRUE(f.Shown(f.car->crashFX));
        if (c.checkpoint) { EXPECT_TRUE(f.Shown(f.car->lastCheckpoint->GetComponent<Checkpoint>()->BlockadeToEnable)); }
        Vector2 hit = f.CarAt();
        // Tapping again during the crash does not drive the car away from it.
        f.Lift();
        f.h.PressWorld({4, -9});
        // Stops 0.2 s short of the return, at 1.8 s or 0.8 s; the 0.3 s further down then carries
        // time just past it.
        f.h.Advance(c.returnsAfter - 0.2f);
        EXPECT_NEAR(Vector2::Distance(f.CarAt(), hit), 0, 0.05f) << c.checkpoint;
        f.Lift();
        f.h.Advance(0.3f);
        EXPECT_NEAR(Vector2::Distance(f.CarAt(), c.at), 0, 1e-3f) << c.checkpoint;
        EXPECT_NEAR(Angle(f.car->transform().Rotation()), c.rotation, 0.01f);
        EXPECT_FALSE(f.Shown(f.car->CrashPopup));
        EXPECT_EQ(Clips::Current(&f.car->sceneObject()), "Flicker");
        // Being placed back does not yet give control: the car flickers first. The finger is up by
        // now, so it cannot set off into the cone again and raise the count.
        EXPECT_FALSE(f.car->movementPossible);
        f.h.Advance(1);
        EXPECT_TRUE(f.car->movementPossible);
        EXPECT_EQ(f.gm().AchievementSpecifics.DrivingTestCrashCount, 1) << "one impact, one crash";
    }
}

TEST(DrivingCar, FiveCrashesInARunSetCrash5AndTheNextRunCountsFromZero) {
    DrivingFixture f([](DrivingFixture&) {
        // Two cones side by side: each impact touches both.
        DrivingFixture::Cone({-0.3f, -3});
        // At 0.8 wide the cones cover x from -0.7 to 0.1 and from -0.1 to 0.7, so they overlap
        // where the car arrives, at x = 0.
        DrivingFixture::Cone({0.3f, -3});
    });
    // Held all along: after each return the car drives straight back into the cones.
    f.h.PressWorld({0, -8});
    ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().AchievementSpecifics.DrivingTestCrashCount == 4; }, 20));
    f.h.Step(2);
    EXPECT_FALSE(f.am().Crash5);
    // Waiting for exactly 5 also catches double counting: two per impact would run 2, 4, 6 and
    // never match.
    ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().AchievementSpecifics.DrivingTestCrashCount == 5; }, 6));
    f.h.Step(2);
    EXPECT_TRUE(f.am().Crash5);
    f.Lift();
    f.Rerun();
    EXPECT_EQ(f.gm().AchievementSpecifics.DrivingTestCrashCount, 0);
}

TEST(DrivingCar, SpeedStarsBoostForThreeAndAHalfSecondsAndAddUpOverRunsToAllSpeedStars) {
    auto stars = [](DrivingFixture&) {
        for (int i = 0; i < 5; ++i) DrivingFixture::Solid("SpeedBoost", {0, -1.6f - 1.2f * static_cast<float>(i)}, {0.6f, 0.6f});
    };
    DrivingFixture f(stars);
    // Fixes the speed at baseSpeed or boostSpeed, so that the distant finger does not set it.
    f.car->speedBasedFingerPos = false;
    f.car->baseSpeed = 4;
    f.car->boostSpeed = 7;
    f.h.PressWorld({0, -20});
    ASSERT_TRUE(f.h.RunUntil([&] { return f.car->isBoosting; }, 2));
    EXPECT_FLOAT_EQ(f.car->speed, 7);
    EXPECT_FLOAT_EQ(f.car->engineAudioSource->pitch(), 1.5f);
    EXPECT_TRUE(f.car->transform().GetChild(0).sceneObject().activeSelf());
    ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().AchievementSpecifics.DrivingTestSpeedStarCount == 5; }, 4));
    // Each star restarts the boost; it ends 3.5 s after the last one.
    f.h.Advance(3.4f);
    // The stars lie 4.8 units apart from first to last, about 0.7 s at speed 7. A boost timed from
    // the first star would already be over here.
    EXPECT_TRUE(f.car->isBoosting);
    f.h.Advance(0.2f);
    EXPECT_FALSE(f.car->isBoosting);
    EXPECT_FLOAT_EQ(f.car->speed, 4);
    EXPECT_FLOAT_EQ(f.car->engineAudioSource->pitch(), 1);
    EXPECT_FALSE(f.car->transform().GetChild(0).sceneObject().activeSelf());
    EXPECT_EQ(SceneObject::Find("SpeedBoost"), nullptr);
    EXPECT_FALSE(f.am().AllSpeedStars);
    f.Lift();
    f.Rerun();
    f.car->speedBasedFingerPos = false;
    f.h.PressWorld({0, -20});
    // Unlike the crash count, the star count survives the reload: 5 from the first run and 5 from
    // this one.
    ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().AchievementSpecifics.DrivingTestSpeedStarCount == 10; }, 6));
    f.h.Step();
    EXPECT_TRUE(f.am().AllSpeedStars);
}

TEST(DrivingCar, EveryEffectAndTheEngineHumFollowTheEffectsSwitch) {
    DrivingFixture f;
    for (bool mute : {true, false}) {
        SoundManager::instance->muteSFX = mute;
        f.h.Advance(0.05f);
        EXPECT_EQ(f.car->audioSource->mute(), mute);
        EXPECT_EQ(f.car->engineAudioSource->mute(), mute);
    }
    EXPECT_TRUE(f.car->engineAudioSource->isPlaying());
    // Muted before the run: the hum starts as the car appears, and is silent from that moment,
    // before the car's first frame.
    SoundManager::instance->muteSFX = true;
    // Loads directly, not through Rerun, whose two steps would let the car's own update do the
    // muting.
    f.h.LoadScene(SceneManager::ActiveSceneName());
    EXPECT_TRUE(f.car->engineAudioSource->isPlaying());
    EXPECT_TRUE(f.car->engineAudioSource->mute());
    EXPECT_TRUE(f.car->audioSource->mute());
}
