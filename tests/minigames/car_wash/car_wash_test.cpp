/*
 * Plays the car wash through CarWashFixture and checks that its steps open in order: soap, hose,
 * tyres, sirens, then badges. The touch helpers do the rubbing and hosing, and the tests read the
 * level's flags, its captions, the running clips and the sound log. Each stage waits for the one
 * before, so a test of a late step first plays the earlier ones with Rub, WashAll, PumpTyres and
 * TestSirens in that order. The puddle sends play back to the soap, and the tick is pressed twice,
 * once to reach the badges and once to finish.
 */
#include <gtest/gtest.h>

#include "core/achievements_manager.h"
#include "core/reference_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "tests/core/sound_log.h"
#include "tests/minigames/car_wash/car_wash_fixture.h"

TEST(CarWashSoap, DirtFadesFromTheFirstSpotAndTheHoseComesWithTheLast) {
    CarWashFixture f;
    auto& level = f.level();
    EXPECT_FALSE(CarWashFixture::Shown(level.Hose));
    EXPECT_FALSE(CarWashFixture::Shown(level.Sponge));
    // Past the tutorial the first step is still written as well as said.
    EXPECT_FALSE(level.tutorialMode);
    EXPECT_TRUE(CarWashFixture::Shown(level.Text1));
    f.Rub(1, 1);
    EXPECT_EQ(level.ItemSelected, CarWashFixture::Item::Soap);
    EXPECT_TRUE(f.Spot(1).beenSoaped);
    EXPECT_TRUE(f.Spot(1).Foam()->activeSelf());
    EXPECT_EQ(Clips::Current(level.Dirt.get()), "FadeOut");
    // At a twentieth of the clip's normal speed the dirt thins slowly, starting with the first
    // spot rather than waiting for all 13.
    EXPECT_FLOAT_EQ(level.Dirt->GetComponent<ClipPlayer>()->Speed("FadeOut"), 0.05f);
    f.Rub(2, 12);
    EXPECT_EQ(level.Soaps.size(), 12u);
    EXPECT_FALSE(CarWashFixture::Shown(level.Hose)) << "the hose came before every spot was soaped";
    f.Rub(13, 13);
    EXPECT_TRUE(CarWashFixture::Shown(level.Hose));
    EXPECT_TRUE(CarWashFixture::Shown(level.Text2));
    EXPECT_FALSE(CarWashFixture::Shown(level.Sponge));
}

TEST(CarWashHose, LeavingASpotEarlyKeepsItAndTheNextTouchNeedsTwoFullSeconds) {
    CarWashFixture f;
    f.Rub();
    CW_Soap& spot = f.Spot(4);
    f.HoseOn(4, 1.0f);
    EXPECT_LT(spot.transform().localScale.x, 0.9f) << "the soap did not start washing off";
    // Away to clean air above the car.
    f.h.DragToWorld({-7, 4.5f}, 0.05f);
    f.h.Step();
    EXPECT_TRUE(spot.sceneObject().activeSelf());
    EXPECT_EQ(spot.transform().localScale, (Vector3{1, 1, 1}));
    // With the first second on the spot this makes 2.5, past the two seconds a wash-off takes, so
    // one still running would have finished by now.
    f.h.Advance(1.5f);
    EXPECT_FALSE(spot.WashedOff) << "the cancelled wash-off still finished";
    // The finger stays down from here to Release: 1.8 seconds is too short and 2.1 is enough. Had
    // the earlier second been kept, the total of 2.8 would have finished the spot before the first
    // check.
    f.HoseOn(4, 1.8f);
    EXPECT_FALSE(spot.WashedOff);
    f.h.Advance(0.3f);
    EXPECT_TRUE(spot.WashedOff);
    EXPECT_FALSE(spot.sceneObject().activeSelf());
    f.h.Release();
}

TEST(CarWashHose, PickedUpWhereverThePictureIsPressedItsHandleNozzleOrSpray) {
    for (float along : {0.9f, 0.5f, 0.15f}) {
        SCOPED_TRACE("pressed at " + std::to_string(along) + " of its height");
        CarWashFixture f;
        f.Rub();
        SceneObject& hose = *f.level().Hose;
        ASSERT_TRUE(CarWashFixture::Shown(f.level().Hose));
        // Measured before the press, because the hose moves with the finger and the drag is judged
        // against this starting place.
        const Rect bounds = hose.GetComponent<SpriteRenderer>()->WorldBounds();
        // The fraction runs from the y edge of the bounds: with y at -2 and a height of 4, 0.9
        // presses at 1.6 and 0.15 at -1.4.
        const Vector2 press{bounds.Center().x, bounds.y + bounds.height * along};
        f.h.PressWorld(press);
        f.h.DragToWorld(press + Vector2{-3, -1}, 0.3f);
        const Vector2 moved = Vector2(hose.transform.Position()) - bounds.Center();
        EXPECT_LT(moved.x, -2) << "the hose did not follow the finger";
        f.h.Release();
    }
}

TEST(CarWashPump, AMomentOnATyrePumpsItFourSecondsLaterAndTheCarRisesWithEach) {
    CarWashFixture f;
    auto& level = f.level();
    f.Rub();
    f.WashAll();
    ASSERT_TRUE(level.Stage1Completed);
    EXPECT_EQ(level.ItemSelected, CarWashFixture::Item::None);
    f.h.Advance(1.1f);
    EXPECT_EQ(level.Dirt->GetComponent<SpriteRenderer>()->color.a, 0) << "the clean car still looks dirty";
    auto sprite = [&] { return level.PlayerCar->GetComponent<SpriteRenderer>()->sprite; };
    EXPECT_EQ(sprite(), level.noPumped);
    ASSERT_TRUE(f.h.Tap("PumpButton"));
    EXPECT_TRUE(CarWashFixture::Shown(level.Pump));
    // A touch of the first tyre, then away.
    f.h.PressWorld(CarWashFixture::At("Tyre 1"));
    // The touch only starts the pumping. With the short drag and the 3.4 seconds away, about 3.65
    // have passed at the first check and 4.05 at the second, either side of the four needed.
    f.h.Advance(0.2f);
    f.h.DragToWorld({-2, 3.5f}, 0.05f);
    f.h.Release();
    f.h.Advance(3.4f);
    EXPECT_FALSE(level.Tyre1->isPumped) << "pumped before four seconds";
    f.h.Advance(0.4f);
    EXPECT_TRUE(level.Tyre1->isPumped);
    EXPECT_EQ(sprite(), level.halfPumped);
    EXPECT_FALSE(level.Stage2Completed);
    f.h.PressWorld(CarWashFixture::At("Tyre 2"));
    f.h.Advance(4.2f);
    f.h.Release();
    f.h.Step();
    EXPECT_EQ(sprite(), level.fullPumped);
    EXPECT_TRUE(level.Stage2Completed);
    EXPECT_FALSE(CarWashFixture::Shown(level.Pump));
    EXPECT_TRUE(CarWashFixture::Shown(level.Text4));
}

TEST(CarWashOrder, ToolsOutOfTurnAndThePuddleTooEarlyDoNothing) {
    CarWashFixture f;
    auto& level = f.level();
    ASSERT_TRUE(f.h.Tap("PumpButton"));
    ASSERT_TRUE(f.h.Tap("SirenButton"));
    EXPECT_EQ(level.ItemSelected, CarWashFixture::Item::None);
    EXPECT_FALSE(CarWashFixture::Shown(level.Pump));
    EXPECT_FALSE(SceneObject::Find("LightsButton"));
    ASSERT_TRUE(f.h.Tap("Puddle"));
    // A puddle tapped before the car is clean must not count as washing it twice.
    EXPECT_FALSE(f.am().washCarTwice);
    f.Rub();
    f.WashAll();
    ASSERT_TRUE(f.h.Tap("SirenButton"));
    EXPECT_EQ(level.ItemSelected, CarWashFixture::Item::None) << "the sirens before the tyres";
    ASSERT_TRUE(f.h.Tap("SpongeButton"));
    EXPECT_EQ(level.ItemSelected, CarWashFixture::Item::None) << "the sponge after the wash";
}

TEST(CarWashPuddle, DirtiesTheCleanCarAndAsksForAll13SpotsAgain) {
    CarWashFixture f;
    auto& level = f.level();
    f.Rub();
    f.WashAll();
    ASSERT_TRUE(level.Stage1Completed);
    ASSERT_TRUE(f.h.Tap("Puddle"));
    EXPECT_TRUE(f.am().washCarTwice);
    EXPECT_FALSE(level.Stage1Completed);
    // The soaped list, the washed count and the spot's own flag all have to go back together;
    // anything left from the first wash could bring the hose or the end of the stage too early.
    EXPECT_TRUE(level.Soaps.empty());
    EXPECT_EQ(level.SoapWashedOff, 0);
    EXPECT_TRUE(CarWashFixture::Shown(level.Dirt));
    EXPECT_EQ(Clips::Current(level.Dirt.get()), "CreateDirt");
    EXPECT_FALSE(f.Spot(1).WashedOff);
    // Twelve spots again are not enough for the hose.
    f.Rub(1, 12);
    EXPECT_FALSE(CarWashFixture::Shown(level.Hose));
    EXPECT_EQ(Clips::Current(level.Dirt.get()), "FadeOut") << "the dirt did not start fading again";
    f.Rub(13, 13);
    EXPECT_TRUE(CarWashFixture::Shown(level.Hose));
    f.WashAll();
    EXPECT_TRUE(level.Stage1Completed);
}

TEST(CarWashPuddle, ASplashAtAnyLaterStepIsWashedOffAgainAndTheWashStillEnds) {
    // pumped and sirens tell which later steps are done before the splash; sirens is true only
    // where pumped is, since the sirens come after the tyres.
    struct Case {
        const char* when;
        bool pumped, sirens;
    };
    for (Case c : {Case{"after the wash", false, false}, Case{"after the tyres", true, false}, Case{"after the sirens", true, true}}) {
        SCOPED_TRACE(c.when);
        CarWashFixture f;
        auto& level = f.level();
        f.Rub();
        f.WashAll();
        if (c.pumped) f.PumpTyres();
        if (c.sirens) f.TestSirens();
        f.h.Advance(4);
        // Counted before the splash, so the check further down sees only a request for the sirens
        // that the second wash adds.
        const int sirensSaid = SoundLog::Count("cw_text_4");
        ASSERT_TRUE(f.h.Tap("Puddle"));
        ASSERT_FALSE(level.Stage1Completed);
        // The words go back to the first step, not to a tool that cannot be used yet.
        EXPECT_TRUE(CarWashFixture::Shown(level.Text1));
        for (auto* t : {&level.Text2, &level.Text3, &level.Text4, &level.Text5}) EXPECT_FALSE(CarWashFixture::Shown(*t));
        f.Rub();
        ASSERT_EQ(level.Soaps.size(), static_cast<size_t>(LevelManager_CarWash::kSoapSpots)) << "the sponge could not soap";
        EXPECT_TRUE(CarWashFixture::Shown(level.Text2));
        f.WashAll();
        ASSERT_TRUE(level.Stage1Completed);
        // One caption, for the next thing to do.
        int shown = 0;
        for (auto* t : {&level.Text1, &level.Text2, &level.Text3, &level.Text4, &level.Text5}) shown += CarWashFixture::Shown(*t);
        EXPECT_EQ(shown, 1);
        // The next step depends on what was done before the splash: tyres already pumped lead to
        // Text4, otherwise to Text3.
        EXPECT_TRUE(CarWashFixture::Shown(c.pumped ? level.Text4 : level.Text3));
        // Past the sirens that caption asks for the tick, and says so.
        f.h.Advance(4);
        if (c.sirens) {
            EXPECT_EQ(level.Text4->GetComponentInChildren<Text>()->text, "All clean! Tap the tick!");
            EXPECT_EQ(SoundLog::Count("cw_text_4"), sirensSaid) << "the sirens asked for again";
            // Once when the sirens were first done and once more after the second wash.
            EXPECT_EQ(SoundLog::Count("cw_tick"), 2);
        }
        // Only steps not yet done are played; those finished before the splash still count, or the
        // tick would not show.
        if (!c.pumped) f.PumpTyres();
        if (!c.sirens) f.TestSirens();
        ASSERT_TRUE(CarWashFixture::Shown(level.NextStageTick));
        ASSERT_TRUE(f.h.Tap("NextStageTick"));
        f.h.Step(2);
        ASSERT_TRUE(f.h.Tap("NextStageTick"));
        EXPECT_TRUE(level.complete);
    }
}

TEST(CarWashBadges, TheTickTwiceWithoutABadgeStillCompletesAndABadgeShowsAlone) {
    CarWashFixture f;
    auto& level = f.level();
    f.Rub();
    f.WashAll();
    f.PumpTyres();
    EXPECT_FALSE(CarWashFixture::Shown(level.NextStageTick));
    f.TestSirens();
    ASSERT_TRUE(level.Stage3Completed);
    ASSERT_TRUE(CarWashFixture::Shown(level.NextStageTick));
    // The caption then asks for the tick, written and said.
    EXPECT_EQ(level.Text4->GetComponentInChildren<Text>()->text, "All clean! Tap the tick!");
    f.h.Advance(6);
    EXPECT_EQ(SoundLog::Count("cw_tick"), 1);
    ASSERT_TRUE(f.h.Tap("NextStageTick"));
    EXPECT_TRUE(level.BadgesStage);
    EXPECT_TRUE(CarWashFixture::Shown(level.Text5));
    EXPECT_FALSE(SceneObject::Find("ToolButtons"));
    // The caption's words, then the question: one voice at a time.
    EXPECT_EQ(SoundLog::SpokenOverEachOther(f.h, 8), std::vector<std::string>{});
    EXPECT_EQ(SoundLog::Count("cw_badges"), 1);
    ASSERT_TRUE(CarWashFixture::Shown(level.NextStageTick)) << "the tick did not come back for the second press";
    // The second choice replaces the first. Names count from 1 and the list from 0, so Badge 3 is
    // the entry at index 2, the only one to stay shown.
    ASSERT_TRUE(f.h.Tap("Badge 2"));
    ASSERT_TRUE(f.h.Tap("Badge 3"));
    for (size_t i = 0; i < level.WorldBadges.size(); ++i) EXPECT_EQ(CarWashFixture::Shown(level.WorldBadges[i]), i == 2) << i;
    // The badge stage puts the puddle away with the tools.
    EXPECT_EQ(SceneObject::Find("Puddle"), nullptr);
    ASSERT_TRUE(f.h.Tap("NextStageTick"));
    // complete is set as soon as the tick is tapped, while completed is read only after the
    // WellDoneScreen has come up, so the wait has to stay between the two checks.
    EXPECT_TRUE(level.complete);
    EXPECT_TRUE(f.gm().hasPlayedCarWash);
    EXPECT_FALSE(CarWashFixture::Shown(level.Badges));
    EXPECT_TRUE(f.h.RunUntil([&] { return CarWashFixture::Shown(ReferenceManager::Main()->WellDoneScreen); }, 5));
    EXPECT_TRUE(level.completed);
    EXPECT_FALSE(level.EngineSFX->enabled());
}

TEST(CarWashTutorial, TheHandShowsEachToolInTurnAndFinishingEndsTheTutorial) {
    CarWashFixture f(true);
    auto& level = f.level();
    auto hand = [&] { return level.TutorialHand->CurrentState(); };
    EXPECT_TRUE(level.tutorialMode);
    EXPECT_EQ(hand(), "CarWashTut1");
    EXPECT_TRUE(CarWashFixture::Shown(level.Text1));
    // The greeting and the first step's words, one after the other.
    EXPECT_EQ(SoundLog::SpokenOverEachOther(f.h, 9), std::vector<std::string>{});
    EXPECT_EQ(SoundLog::Count("cw_wash_car"), 1);
    f.Rub();
    // No tool is pointed at once the soaping is done; the hand is back when the whole wash has
    // ended.
    EXPECT_EQ(hand(), "Empty");
    f.WashAll();
    EXPECT_EQ(hand(), "CarWashTut2");
    f.PumpTyres();
    EXPECT_EQ(hand(), "CarWashTut3");
    f.TestSirens();
    // This state's name has a space before the 4, unlike the others, and must be matched exactly.
    EXPECT_EQ(hand(), "CarWashTut 4");
    ASSERT_TRUE(f.h.Tap("NextStageTick"));
    f.h.Step(2);
    ASSERT_TRUE(f.h.Tap("NextStageTick"));
    // Finishing clears the flag that put the level into tutorial mode, and hides the hand with it.
    EXPECT_FALSE(f.gm().carWashTutorial);
    EXPECT_FALSE(level.TutorialHand->sceneObject().activeSelf());
}

TEST(CarWashScene, MissingPiecesAreNamedInOneErrorAndTheRestStillPlays) {
    CarWashFixture f;
    // The scene as a designer might break it: no hose, no second tyre, one spot short.
    SceneCatalogue::Register("Broken Car Wash", [] {
        // The real scene is built first and then broken, so everything but the three gaps is as in
        // play.
        CarWashScene::Build();
        auto& level = *SceneObject::Find("Level")->GetComponent<LevelManager_CarWash>();
        level.Hose = {};
        level.Tyre2 = {};
        level.Stage1Cols.pop_back();
    });
    // Starts after the fixture has loaded the whole scene, so only the broken one's errors are
    // counted.
    ScopedLogCapture log;
    f.h.LoadScene("Broken Car Wash");
    f.h.Step(2);
    int errors = 0;
    for (auto& e : log->Entries()) errors += e.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log->Contains("the scene lacks Hose, Tyre2, 12 soap spots of 13", LogLevel::Error));
    // The last spot was removed, so only 1 to 12 are left to rub. Soaping them still works, but
    // without the hose the first stage stays open.
    f.Rub(1, 12);
    f.h.Advance(1);
    EXPECT_EQ(f.level().Soaps.size(), 12u);
    EXPECT_FALSE(f.level().Stage1Completed);
}
