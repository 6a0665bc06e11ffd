// The officer on the real chase scene: jumps, the air jump, crashes, dashes, stars, the controls
// and the crash's try-again sequence.
#include <gtest/gtest.h>

#include "core/level_screens.h"
#include "core/widgets.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "tests/minigames/runner/runner_fixture.h"

namespace {
// An empty reference counts as not shown, so a check that something is hidden also passes when the
// object is not there at all.
bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

TEST(RunnerJump, OneFromTheGroundAnotherAboveTheProbeThenNoneUntilLanding) {
    RunnerFixture f;
    ASSERT_TRUE(f.Landed());
    f.player().Jump();
    EXPECT_FLOAT_EQ(f.body().velocity().y, f.player().jumpForce);
    EXPECT_EQ(f.pose().CurrentState(), "CharJump");
    // Still within the probe's reach the air jump is not used up yet.
    f.h.Step(2);
    // jumpCount stays 0 although a jump has been made: leaving the floor does not count by itself
    // while the probe still finds ground.
    EXPECT_EQ(f.player().jumpCount, 0);
    // Once the probe below the officer's middle reaches no floor, the next jump is the air jump.
    ASSERT_TRUE(f.h.RunUntil([&] { return f.player().Check_isInAir(); }, 1));
    f.h.Step();
    // The probe starts at the officer's middle while the height is measured at another point, so
    // kFeet turns the probe's reach into a height. The 0.2 allows for the frame in which the
    // change is noticed.
    EXPECT_GT(f.Height(), Runner_Player::kGroundProbe - RunnerCharacter::kFeet - 0.2f);
    const float airJumpFrom = f.Height();
    f.player().Jump();
    EXPECT_FLOAT_EQ(f.body().velocity().y, f.player().jumpForce) << "the air jump starts afresh";
    f.h.Step();
    EXPECT_FALSE(f.player().canJump);
    // The speed is sampled just before the third press. An accepted jump would set it back to
    // jumpForce, as the two before it did; a refused one leaves it near vy.
    const float vy = f.body().velocity().y;
    f.player().Jump();
    EXPECT_LT(f.body().velocity().y, vy + 1) << "a third jump before landing";
    EXPECT_EQ(f.Plays("jump"), 3) << "every press sounds, also the refused one";
    // The air jump rises v^2 / 2g from where it began.
    float peak = 0;
    // The wait doubles as a sampler: the condition runs as time is stepped, so it records the
    // greatest height until the officer starts to fall. Its result is not checked because the peak
    // is what matters.
    f.h.RunUntil(
        [&] {
            peak = std::max(peak, f.Height());
            return f.body().velocity().y < 0;
        },
        2);
    // The body falls under standard gravity times its own scale, so the expected rise has to use
    // the scaled value. With a jumpForce of 10 and g of 20, for example, the rise would be 100 /
    // 40 = 2.5 above airJumpFrom.
    const float g = 9.81f * f.body().gravityScale();
    EXPECT_NEAR(peak, airJumpFrom + f.player().jumpForce * f.player().jumpForce / (2 * g), 0.3f);
    ASSERT_TRUE(f.Landed());
    EXPECT_EQ(f.pose().CurrentState(), "CharRun");
}

TEST(RunnerJump, RefusedWhileDeadOrDashingButTheSoundStillPlays) {
    for (const char* why : {"dead", "dashing"}) {
        // A new fixture for each reason keeps the crash of the first round out of the second.
        RunnerFixture f;
        ASSERT_TRUE(f.Landed());
        // The comparison goes through std::string because comparing two const char pointers would
        // compare addresses, not letters.
        if (std::string(why) == "dead") {
            f.Block(2.5f);
            ASSERT_TRUE(f.h.RunUntil([&] { return f.player().isDead; }, 2)) << why;
        } else {
            f.player().Dash(1);
            f.h.Step();
        }
        const float y = f.player().transform().Position().y;
        // The count is taken before the press so that the check below sees one more sound,
        // whatever was played while getting into this state.
        const int sounds = f.Plays("jump");
        f.player().Jump();
        f.h.Advance(0.2f);
        EXPECT_NEAR(f.player().transform().Position().y, y, 0.05f) << why;
        EXPECT_EQ(f.Plays("jump"), sounds + 1) << why;
    }
}

TEST(RunnerCrash, AnObstacleMetInTheAirDoesNothingOnTheGroundItEndsTheRun) {
    {
        // This fixture lives in its own block so that its scene is gone before the second one is
        // built.
        RunnerFixture f;
        ASSERT_TRUE(f.Landed());
        // A bar above the floor that the officer's head meets halfway up a jump.
        f.Block(0.8f, 2.4f, {1.0f, 0.4f});
        f.player().Jump();
        f.h.Advance(1.2f);
        EXPECT_FALSE(f.player().isDead);
        EXPECT_EQ(f.level().GameSpeed, 7.5f);
    }
    RunnerFixture f;
    ASSERT_TRUE(f.Landed());
    f.Block(2);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.player().isDead; }, 2));
    // A crash keeps the size of the running speed and turns its sign, from 7.5 to -7.5, until the
    // course comes to rest.
    EXPECT_EQ(f.level().GameSpeed, -7.5f) << "the course slides back";
    EXPECT_EQ(f.pose().CurrentState(), "CharFall");
    EXPECT_EQ(f.Plays("crash"), 1);
    EXPECT_FALSE(f.player().canJump);
    EXPECT_FALSE(f.player().canDash);
    // The two waits bracket the stop: 0.3 s after the crash the course is still sliding, and at
    // 0.3 + 0.15 = 0.45 s it has passed the 0.375 s mark and stands still.
    f.h.Advance(0.3f);
    EXPECT_EQ(f.level().GameSpeed, -7.5f);
    EXPECT_FALSE(f.level().useTimer) << "the clock stops with the crash";
    EXPECT_FALSE(Shown(f.level().JumpButton));
    EXPECT_FALSE(Shown(f.player().StarPanel()));
    f.h.Advance(0.15f);
    EXPECT_EQ(f.level().GameSpeed, 0) << "stopped 0.375 s after the crash";
}

TEST(RunnerDash, PassesThroughObstaclesAndStarsThenCoolsDown) {
    RunnerFixture f;
    ASSERT_TRUE(f.Landed());
    // A jump just before: its short immunity ends during the dash, which keeps the collider off.
    f.player().Jump();
    f.h.Step(3);
    ASSERT_TRUE(f.h.Tap("DashButton"));
    EXPECT_TRUE(f.player().isDashing);
    EXPECT_EQ(f.level().GameSpeed, f.player().DashSpeed);
    EXPECT_EQ(f.Plays("whoosh"), 1);
    EXPECT_TRUE(Shown(f.player().BoostEffect));
    // Both are put in the way once the dash is under way. Met while running, the block would end
    // the run and the star would be counted.
    f.Block(3);
    f.Star(4);
    const float y = f.player().transform().Position().y;
    f.h.Advance(0.4f);
    EXPECT_FALSE(f.player().GetComponent<BoxCollider2D>()->enabled());
    EXPECT_NEAR(f.player().transform().Position().y, y, 1e-3f) << "held still in the air";
    ASSERT_TRUE(f.h.RunUntil([&] { return !f.player().isDashing; }, 1));
    // The cooldown is timed from the end of the dash, not from the tap. Later waits compare
    // against this moment because landing and the second tap use up some of the time.
    const float cooling = Time::time();
    EXPECT_FALSE(f.player().isDead);
    EXPECT_EQ(f.player().starsCollected, 0);
    EXPECT_EQ(f.level().GameSpeed, 7.5f);
    EXPECT_TRUE(f.player().GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(Shown(f.player().BoostEffect));
    // Cooling down: the button is greyed and a press does nothing, until the fill comes round
    // after -100 ln(1 - 1/34) seconds.
    ASSERT_TRUE(f.Landed());
    // A step passes before the button is read, since it is refreshed from the player's state
    // rather than in the same call that ends the dash.
    f.h.Step();
    EXPECT_FALSE(f.level().DashButton->GetComponent<Button>()->interactable);
    ASSERT_TRUE(f.h.Tap("DashButton"));
    EXPECT_FALSE(f.player().isDashing);
    EXPECT_EQ(f.Plays("whoosh"), 1);
    // This is the time at which 34 * (1 - e^(-t/100)) reaches 1: with a DashCooldown of 34, ln(1 -
    // 1/34) is about -0.02985, which gives about 2.99 s.
    const float due = -100 * std::log(1 - 1 / f.player().DashCooldown);
    // Stopping 0.3 s early, at about 2.69 s, shows that the dash is still refused while the fill
    // is already close to full.
    f.h.RunUntil([&] { return Time::time() - cooling > due - 0.3f; }, 5);
    EXPECT_FALSE(f.player().canDash);
    EXPECT_GT(Widgets::GetFill(f.player().dashBttn.get()), 0.85f);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.player().canDash; }, 1));
    EXPECT_NEAR(Time::time() - cooling, due, 0.1f);
    f.h.Step();
    EXPECT_TRUE(f.level().DashButton->GetComponent<Button>()->interactable);
}

TEST(RunnerStars, AStarRunIntoCountsSparklesAndGoesBackToItsPool) {
    RunnerFixture f;
    ASSERT_TRUE(f.Landed());
    SceneObject& star = f.Star(2);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.player().starsCollected == 1; }, 1));
    // The star was taken by reference and is read after its collection, which works because
    // collecting switches it off instead of destroying it.
    EXPECT_FALSE(star.activeSelf());
    EXPECT_FALSE(star.IsDestroyPending()) << "a pooled star is kept for another turn";
    EXPECT_EQ(f.Plays("blip"), 1);
    EXPECT_NE(SceneObject::Find("StarSparkle(Clone)"), nullptr);
    // The counter's text is read a step after the count changes, when the label has had a frame to
    // catch up.
    f.h.Step();
    EXPECT_EQ(Widgets::GetText(f.player().starText.get()), "1");
    // A high star needs a jump.
    f.Star(4, "HighStar");
    // A full second of running without a jump lets this star go by, so the count has to stay at 1.
    f.h.Advance(1);
    EXPECT_EQ(f.player().starsCollected, 1);
    f.Star(6, "HighStar");
    // The jump is held back for 0.45 s so that the officer is up in the air as the second high
    // star arrives.
    f.h.Advance(0.45f);
    f.player().Jump();
    ASSERT_TRUE(f.h.RunUntil([&] { return f.player().starsCollected == 2; }, 1));
}

TEST(RunnerControls, JumpAndDashActTheMomentTheyAreTouchedAndOnlyOnce) {
    RunnerFixture f;
    ASSERT_TRUE(f.Landed());
    ASSERT_TRUE(f.h.Press("JumpButton"));
    // Checked while the finger is still down. The bound is looser than jumpForce, so a little
    // speed lost to gravity does not matter.
    EXPECT_GT(f.body().velocity().y, 5) << "the jump waits for no release";
    f.h.Step(3);
    f.h.Release();
    f.h.Step();
    EXPECT_EQ(f.Plays("jump"), 1) << "lifting the finger jumped again";
    ASSERT_TRUE(f.Landed());
    ASSERT_TRUE(f.h.Press("DashButton"));
    EXPECT_TRUE(f.player().isDashing);
    f.h.Release();
    f.h.Step();
    EXPECT_EQ(f.Plays("whoosh"), 1);
}

TEST(RunnerCrash, TheTryAgainScreenComesAfterTwoAndThreeQuarterSecondsMutedOrNot) {
    struct Case {
        bool muted;
        int rank;  // 0: none yet
    };
    // The cases cover no rank with sound and muted, the top rank 4, which has its own panel, and
    // rank 2 in the middle.
    for (Case c : {Case{false, 0}, Case{true, 0}, Case{false, 4}, Case{false, 2}}) {
        SCOPED_TRACE(std::string(c.muted ? "muted" : "sound on") + ", rank " + std::to_string(c.rank));
        RunnerFixture f;
        SoundManager::instance->muteSFX = c.muted;
        // Stars, current rank and next rank are set together so that they agree: a ranked case
        // holds 5 stars more than its rank needs, an unranked one holds 3 and looks towards rank
        // 1.
        f.gm().currentStars = c.rank ? f.rank(c.rank)->StarsToThisRank + 5 : 3;
        f.gm().currentRank = c.rank ? f.rank(c.rank) : nullptr;
        f.gm().nextRank = c.rank ? f.rank(c.rank)->nextRank : f.rank(1);
        ASSERT_TRUE(f.Landed());
        f.Block(2);
        ASSERT_TRUE(f.h.RunUntil([&] { return f.player().isDead; }, 2));
        // The screen has to appear between 2.8 s and 2.9 s after the crash is seen, and the muted
        // case must keep the same time although no sound plays.
        f.h.Advance(2.8f);
        auto* screen = f.level().trippedUI->GetComponent<UI_TryAgain>();
        EXPECT_FALSE(Shown(f.level().trippedUI));
        f.h.Advance(0.1f);
        ASSERT_TRUE(Shown(f.level().trippedUI));
        EXPECT_EQ(f.Plays("fail"), c.muted ? 0 : 1);
        EXPECT_FALSE(Shown(f.level().DashButton));
        f.h.Advance(0.6f);
        // Said once the line before it (at the top rank, the alert for reaching it) has ended.
        if (!c.muted) {
            EXPECT_TRUE(f.h.RunUntil([] { return SoundLog::Count("TryAgain") == 1; }, 5));
        }
        EXPECT_EQ(SoundLog::Count("TryAgain"), c.muted ? 0 : 1);
        EXPECT_EQ(Shown(screen->Commissioner), c.rank == 4);
        EXPECT_EQ(Shown(screen->NotCommissioner), c.rank != 4);
        // At the top rank there is no further goal, so the label is the bare star count; below it
        // the label holds a slash.
        if (c.rank == 4) EXPECT_EQ(Widgets::GetText(screen->RankStarsCommissioner.get()), std::to_string(f.gm().currentStars));
        else EXPECT_NE(Widgets::GetText(screen->RankStars.get()).find("/"), std::string::npos);
        EXPECT_EQ(Widgets::GetText(screen->curRank.get()), c.rank ? f.rank(c.rank)->RankName : kNoRankName);
        // Retry is offered and leads back into a fresh run.
        ASSERT_TRUE(f.h.Tap("RetryButton"));
        // The level manager is looked up first because the retry reloads the scene, and player()
        // and level() have nothing to return until the new one is there.
        ASSERT_TRUE(f.h.RunUntil([&] { return LevelManager_Runner::Find() && !f.player().isDead && f.level().useTimer; }, 5));
    }
}
