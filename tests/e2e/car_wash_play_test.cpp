// The car wash from the map, as a child plays it: the tutorial hand, a full wash, the puddle and
// a second wash, the tyres, the sirens, a badge and the tick; then a run left to time out.
#include "core/achievements_manager.h"
#include "engine/animator.h"
#include "tests/e2e/play_through.h"
#include "tests/minigames/car_wash/car_wash_touches.h"

namespace {
// Both visits come through here. It waits for control before tapping, and goes down first because
// the icon is reached from the lower part of the map.
void ToTheCarWash(PlayThrough& p) {
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("DownArrow"));
    p.h.Advance(1.5f);
    ASSERT_TRUE(p.h.Tap("CarWashIcon"));
    ASSERT_TRUE(p.WaitForScene("Car Wash", 15)) << PlayThrough::Scene();
    p.h.Advance(1);
}
}  // namespace

TEST(PlayThroughCarWash, TwoWashesWithThePuddleThenTheBadgeThenATimeOut) {
    using namespace CarWashTouches;
    PlayThrough p("car-wash");
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    EXPECT_TRUE(gm.carWashTutorial);
    EXPECT_FALSE(gm.hasPlayedCarWash);
    // The baseline for both visits: the win must make it one more, and the time-out at the end
    // must leave it there.
    const int stars = gm.currentStars;
    ToTheCarWash(p);
    if (HasFatalFailure()) return;
    p.Shot("car-wash-dirty");
    auto& level = Level();
    EXPECT_TRUE(level.tutorialMode);
    EXPECT_EQ(level.TutorialHand->CurrentState(), "CarWashTut1");

    for (int wash = 1; wash <= 2; ++wash) {
        SCOPED_TRACE("wash " + std::to_string(wash));
        // The soaping is split at spot 7 only to picture a half-soaped car; the hose is expected
        // once the remaining spots are done too.
        Rub(p.h, 1, 7);
        p.Shot("soaping-" + std::to_string(wash));
        Rub(p.h, 8, LevelManager_CarWash::kSoapSpots);
        ASSERT_TRUE(PlayThrough::Shown(level.Hose));
        p.Shot("soaped-" + std::to_string(wash));
        HoseOn(p.h, 1, 1.0f);
        p.Shot("hosing-" + std::to_string(wash));
        WashAll(p.h);
        ASSERT_TRUE(level.Stage1Completed);
        p.h.Advance(0.8f);
        p.Shot("clean-" + std::to_string(wash));
        // The puddle is tapped after the first wash only. It takes Stage1Completed back to false,
        // which is what gives the second pass a car to wash; tapping it again after that pass
        // would undo the stage the tyres follow.
        if (wash == 1) {
            ASSERT_TRUE(p.h.Tap("Puddle"));
            p.h.Advance(0.7f);
            p.Shot("puddle-splash");
            EXPECT_FALSE(level.Stage1Completed);
            EXPECT_TRUE(AchievementsManager::instance->washCarTwice);
        }
    }
    ASSERT_TRUE(p.h.Tap("PumpButton"));
    // The press is held across both waits, so the first tyre gets a second more than kPumpSeconds,
    // with a picture taken midway. The finger must lift before the second tyre is pressed.
    p.h.PressWorld(Where(*level.Tyre1));
    p.h.Advance(1);
    p.Shot("pumping");
    p.h.Advance(CW_Tyre::kPumpSeconds);
    p.h.Release();
    p.h.PressWorld(Where(*level.Tyre2));
    p.h.Advance(CW_Tyre::kPumpSeconds + 0.3f);
    p.h.Release();
    p.h.Step(2);
    ASSERT_TRUE(level.Stage2Completed);
    // Siren, lights and horn are all used before the third stage is checked.
    ASSERT_TRUE(p.h.Tap("SirenButton"));
    ASSERT_TRUE(p.h.Tap("LightsButton"));
    p.h.Advance(0.25f);
    p.Shot("siren-lights");
    ASSERT_TRUE(p.h.Tap("HornButton"));
    p.h.Advance(1);
    ASSERT_TRUE(level.Stage3Completed);
    p.Shot("tick-ready");
    // The tick is pressed twice: here it brings up the badges, and after a badge is chosen it
    // finishes the wash.
    ASSERT_TRUE(p.h.Tap("NextStageTick"));
    p.h.Advance(0.5f);
    p.Shot("badge-stage");
    ASSERT_TRUE(p.h.Tap("Badge 1"));
    p.h.Step();
    p.Shot("badge-on-car");
    ASSERT_TRUE(p.h.Tap("NextStageTick"));
    p.h.Advance(1);
    p.Shot("car-wash-well-done");
    p.ContinueFromWellDone();
    if (HasFatalFailure()) return;
    EXPECT_EQ(gm.currentStars, stars + 1);
    EXPECT_TRUE(gm.hasPlayedCarWash);
    EXPECT_FALSE(gm.carWashTutorial);
    EXPECT_EQ(SceneObject::Find("CarWashPrompt"), nullptr) << "the map still asks for the car wash";

    // Back again, left alone until the clock runs out.
    ToTheCarWash(p);
    if (HasFatalFailure()) return;
    // The win cleared the tutorial flag, so this visit starts as an ordinary run with its clock.
    EXPECT_FALSE(Level().tutorialMode);
    p.TimeOutRetryAndExit(ActivityId::CarWash, PlayThrough::FirstClock::WoundOn);
    EXPECT_EQ(gm.currentStars, stars + 1);
    std::printf("screenshots in %s\n", p.shots.string().c_str());
}
