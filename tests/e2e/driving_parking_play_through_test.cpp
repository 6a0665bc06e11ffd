// The driving test and the car park played from the town map by an officer who has earned the
// top rank: the driving test's tutorial, then the whole course driven with the finger held ahead
// of the car along the road, one deliberate crash into a cone on the way; a time-out with retry
// and exit; then the car park's tutorial and every car parked at each of its three levels.
#include <cmath>
#include <cstdio>

#include "core/achievements_manager.h"
#include "core/activities.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "minigames/driving_test/checkpoint.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/driving_test/level_manager_driving_test.h"
#include "minigames/parking/level_manager_parking.h"
#include "minigames/parking/parking_car.h"
#include "tests/e2e/activity_run.h"

namespace {

Vector2 At(const SceneObject& o) { return o.transform.Position(); }

struct Officer : PlayThrough {
    explicit Officer(const std::string& run) : PlayThrough(run) {}

    // The lower half of the town holds the driving test and the car park.
    void Play(ActivityId id, int difficulty, const std::string& shot) {
        ASSERT_TRUE(h.RunUntil([] { return gm().playerHasControl; }, 10));
        ASSERT_TRUE(h.Tap("DownArrow"));
        h.Advance(2);
        Shot("map-lower-half");
        PlayFromMap(id, difficulty, shot);
        h.Advance(0.5f);
    }
    // A first visit plays the tutorial, which ends in the shared popup: play.
    void ThroughTheTutorial(const std::string& name) {
        ASSERT_TRUE(h.RunUntil([] { return SceneObject::Find("TutorialPlayButton") != nullptr; }, 25)) << name;
        h.Advance(0.5f);
        Shot(name + "-tutorial-popup");
        ASSERT_TRUE(h.Tap("TutorialPlayButton"));
        h.Advance(1);
        EXPECT_EQ(SceneObject::Find("TutorialPlayButton"), nullptr);
    }

    // The finger held at a world point, moved there again every frame as the camera follows.
    void HoldAt(Vector2 target) {
        if (!Input::PointerHeld()) h.PressWorld(target);
        else h.MoveWorld(target);
    }
    // Holds the finger at the target until the car is near it or `done`; false after `seconds`.
    template <typename Done>
    bool DriveTo(const SceneObject& car, Vector2 target, float near, float seconds, Done done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done() || Vector2::Distance(At(car), target) < near) return true;
            HoldAt(target);
        }
        if (!done()) Shot("stuck");
        return done();
    }
};

LevelManager_DrivingTest& Driving() { return *SceneObject::Find("Level")->GetComponent<LevelManager_DrivingTest>(); }
LevelManager_Parking& Parking() { return *SceneObject::Find("Level")->GetComponent<LevelManager_Parking>(); }
DT_Car& Car() { return *Driving().player->GetComponent<DT_Car>(); }

// The road's tiles in order ("Road 1" is the start), with a pickup on a tile taking the tile's
// place so the car drives over it; the finish line ends the list.
std::vector<Vector2> RoadAhead() {
    std::vector<Vector2> points;
    SceneObject* pickup = SceneObject::Find("DoubleStarsPowerup");
    for (int n = 2;; ++n) {
        SceneObject* tile = SceneObject::Find("Road " + std::to_string(n));
        if (!tile) break;
        Vector2 at = At(*tile);
        if (pickup && std::abs(At(*pickup).x - at.x) < 3 && std::abs(At(*pickup).y - at.y) < 3) at = At(*pickup);
        points.push_back(at);
    }
    points.back() = At(*SceneObject::Find("FinishLine"));
    return points;
}
}  // namespace

TEST(DrivingPlayThrough, TheTutorialTheWholeCourseWithACrashAndATimeOut) {
    Officer p("driving-test");
    ActivityRun::TopRank(p);
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    p.Play(ActivityId::DrivingTest, 1, "driving-popup");
    if (HasFatalFailure()) return;
    p.h.Advance(2);
    p.Shot("driving-tutorial");
    p.ThroughTheTutorial("driving");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(gm.Lvl9_tutorialMode);
    p.h.Advance(0.5f);
    p.Shot("driving-start");

    // Tile by tile along the road, the finger a little ahead; a new target once the car is near.
    const std::vector<Vector2> road = RoadAhead();
    const int startStars = gm.currentStars;
    bool crashed = false;
    int crashShots = 0;
    for (size_t i = 0; i < road.size() && Car().enabled(); ++i) {
        const bool last = i + 1 == road.size();
        // Close to each tile's middle before the next, so the car keeps to the road round the bends.
        ASSERT_TRUE(p.DriveTo(Car().sceneObject(), road[i], last ? 0.5f : 1.2f, 20, [] { return !Car().enabled(); }))
            << "stuck before tile " << i + 2;
        EXPECT_EQ(gm.AchievementSpecifics.DrivingTestCrashCount, crashed ? 1 : 0) << "an unplanned crash before tile " << i + 2;
        if (Driving().curScore == 1 && crashShots == 0) p.Shot("driving-first-gate"), ++crashShots;
        // Past the first checkpoint, straight at the cone beside the road.
        if (!crashed && Car().lastCheckpoint) {
            Vector2 cone{-1.5f, -14.5f};
            ASSERT_TRUE(p.DriveTo(Car().sceneObject(), cone, 0.1f, 5, [] { return PlayThrough::Shown(Car().CrashPopup); }));
            crashed = true;
            p.Shot("driving-crash");
            p.h.Release();
            EXPECT_EQ(gm.AchievementSpecifics.DrivingTestCrashCount, 1);
            ASSERT_TRUE(p.h.RunUntil([] { return Car().movementPossible; }, 5));
            EXPECT_LT(Vector2::Distance(At(*Car().lastCheckpoint), At(Car().sceneObject())), 0.01f) << "not back at the checkpoint";
            EXPECT_TRUE(PlayThrough::Shown(Car().lastCheckpoint->GetComponent<Checkpoint>()->BlockadeToEnable));
            p.Shot("driving-back-at-checkpoint");
        }
    }
    p.h.Release();
    ASSERT_FALSE(Car().enabled()) << "the finish line did not end the test, " << Driving().curScore << " gates done";
    EXPECT_TRUE(crashed);
    EXPECT_EQ(Driving().curScore, 5);
    EXPECT_TRUE(Driving().isDoubleStars);
    EXPECT_GE(gm.AchievementSpecifics.DrivingTestSpeedStarCount, 1);
    p.Shot("driving-finish");
    ASSERT_TRUE(p.h.RunUntil([] { return Driving().completed; }, 5));
    p.ContinueFromWellDone();
    if (HasFatalFailure()) return;
    // Three stars for a pass, doubled by the pickup; one crash, so no clean-run feat.
    EXPECT_EQ(gm.currentStars, startStars + 6);
    EXPECT_EQ(p.starsShown, 3);
    EXPECT_FALSE(AchievementsManager::instance->NoCrash);
    EXPECT_EQ(gm.Lvl9_curMaxDifficulty, 1);

    // Another run left standing: time's up, try again, then leave; the clock is wound on rather
    // than waited out.
    p.Play(ActivityId::DrivingTest, 1, "driving-popup-again");
    if (HasFatalFailure()) return;
    p.TimeOutRetryAndExit(ActivityId::DrivingTest, PlayThrough::FirstClock::WoundOn);
    EXPECT_EQ(gm.currentStars, startStars + 6) << "a time-out gave stars";
}

TEST(ParkingPlayThrough, TheTutorialThenEveryCarParkedAtEachLevelAndATimeOut) {
    Officer p("parking");
    ActivityRun::TopRank(p);
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        const std::string tag = "parking-" + std::to_string(difficulty);
        p.Play(ActivityId::Parking, difficulty, tag + "-popup");
        if (HasFatalFailure()) return;
        if (difficulty == 1) {
            p.h.Advance(5);
            p.Shot("parking-tutorial");
            p.ThroughTheTutorial("parking");
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(gm.Lvl10_Difficulty, difficulty);
        const int cars = 3 * (difficulty == 3 ? 4 : difficulty);
        EXPECT_EQ(Parking().maxScore, cars);
        const int startStars = gm.currentStars;
        p.Shot(tag + "-start");
        for (int car = 0; car < cars; ++car) {
            // The green bay, as the child sees it; down the lane, along the aisle, into the bay.
            SceneObject* bay = SceneObject::Find("Objective");
            ASSERT_NE(bay, nullptr) << "no bay to park car " << car + 1;
            const Vector2 target = At(*bay);
            const int before = Parking().curScore;
            auto parked = [&] { return Parking().curScore > before; };
            for (Vector2 point : {Vector2{0, -1.2f}, Vector2{target.x, -1.2f}})
                ASSERT_TRUE(p.DriveTo(*Parking().PlayerCar, point, 0.35f, 8, parked)) << "car " << car + 1;
            if (car == 1) p.Shot(tag + "-driving");
            ASSERT_TRUE(p.DriveTo(*Parking().PlayerCar, target, 0, 6, parked)) << "car " << car + 1 << " not parked";
            p.h.Release();
            p.h.Step(2);
        }
        EXPECT_FALSE(Parking().PlayerCar->activeSelf());
        EXPECT_TRUE(PlayThrough::Shown(Parking().WinText));
        p.h.Advance(1.5f);
        p.Shot(tag + "-all-parked");
        const int bonus = Parking().isTripleStars ? 3 : Parking().isDoubleStars ? 2 : 1;
        p.ContinueFromWellDone();
        if (HasFatalFailure()) return;
        // Three marks on the way, then the three stars earned (with any pickup's bonus).
        EXPECT_EQ(gm.currentStars, startStars + 3 + 3 * bonus) << tag;
        EXPECT_EQ(gm.Lvl10_curMaxDifficulty, std::min(difficulty + 1, 3)) << tag;
        EXPECT_TRUE(AchievementsManager::instance->NoCrashParking);
        std::printf("%s: %d cars, bonus x%d\n", tag.c_str(), cars, bonus);
    }

    // Left standing: time's up with nothing parked, try again, then leave.
    p.Play(ActivityId::Parking, 1, "parking-popup-again");
    if (HasFatalFailure()) return;
    const int stars = gm.currentStars;
    p.TimeOutRetryAndExit(ActivityId::Parking, PlayThrough::FirstClock::WoundOn);
    EXPECT_EQ(gm.currentStars, stars) << "a time-out gave stars";
}
