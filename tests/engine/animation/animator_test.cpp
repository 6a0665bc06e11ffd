/*
 * Steps Animator components frame by frame through the harness and reads back the state name, the
 * normalized time and the object's scale. Tests declare states and transitions first, then drive
 * them with SetBool, which lets a transition choose at the next step, or with Play, which names a
 * state directly. The frame that enters a state shows its start time, so n steps after entry
 * advance the clip by n - 1 frames of 1/60 second. Captured log lines show how unknown names are
 * handled.
 */
#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "tests/engine/animation/animation_fixtures.h"

namespace {

// The scale runs evenly from 1 to 2, so on each axis it reads as 1 plus the normalized time. The
// length is given as 0, leaving the last key to set it, and the empty path means the animated
// object itself.
AnimationClip Grow(const char* name, float seconds, bool loop) {
    AnimationClip clip{name, 0, loop};
    clip.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", seconds, {2, 2, 2});
    return clip;
}

// A sweet: "New State" shows nothing, "Selected" pulses while the bool "Selected" is set.
Animator& SweetAnimator(SceneObject& sweet) {
    auto& anim = sweet.AddComponent<Animator>();
    // The first state added is the one the animator starts in, so this order matters.
    anim.AddState("New State");
    anim.AddState("Selected", Grow("Pulse", 1, true));
    // No transition leads here or away, so tests reach it through Play and it is not left when the
    // bool changes.
    anim.AddState("Objectives", Grow("Stripes", 0.5f, false));
    anim.AddTransition({.from = "New State", .to = "Selected", .parameter = "Selected", .value = true});
    anim.AddTransition({.from = "Selected", .to = "New State", .parameter = "Selected", .value = false});
    return anim;
}

}  // namespace

TEST(Animator, BoolParametersChooseStatesAndEmptyStatesRestoreTheLook) {
    Harness h;
    auto& sweet = SceneObject::Create("Sweet");
    // A scale that is neither of the clip's keys, so a restored look can't be mistaken for an
    // animated one.
    sweet.transform.localScale = {1.5f, 1.5f, 1.5f};
    auto& anim = SweetAnimator(sweet);
    h.Step();
    EXPECT_EQ(anim.CurrentState(), "New State");
    EXPECT_FALSE(anim.GetBool("Selected"));

    anim.SetBool("Selected", true);
    h.Step();
    EXPECT_TRUE(anim.IsInState("Selected"));
    EXPECT_EQ(sweet.transform.localScale, Vector3::One());  // the clip's first key
    // Half of the one-second pulse: 1 + 30/60 = 1.5.
    h.Step(30);
    EXPECT_NEAR(sweet.transform.localScale.x, 1.5, 0.01);
    h.Step(10);
    EXPECT_TRUE(anim.IsInState("Selected"));  // no transition while the bool holds

    anim.SetBool("Selected", false);
    h.Step();
    EXPECT_TRUE(anim.IsInState("New State"));
    // Back to the scale the sweet had before any state animated it.
    EXPECT_EQ(sweet.transform.localScale, Vector3(1.5f, 1.5f, 1.5f));
}

TEST(Animator, TransitionsTableOfCases) {
    struct Case {
        const char* name;
        bool cheer, hurt;
        const char* expected;
    };
    // The last case sets both bools: the transition without a source state wins although it is
    // added after the one from Idle.
    for (auto c : {Case{"no bools", false, false, "Idle"}, Case{"cheer from any state", true, false, "Cheer"},
                   Case{"hurt from idle", false, true, "Hurt"}, Case{"any-state comes first", true, true, "Cheer"}}) {
        Harness h;
        auto& player = SceneObject::Create("Player");
        auto& anim = player.AddComponent<Animator>();
        anim.AddState("Idle");
        anim.AddState("Cheer", Grow("Cheer", 1, false));
        anim.AddState("Hurt", Grow("Hurt", 1, false));
        // No value is given here, and the case with both bools false stays in Idle, so such a
        // transition waits for true.
        anim.AddTransition({.from = "Idle", .to = "Hurt", .parameter = "hurt"});
        anim.AddTransition({.to = "Cheer", .parameter = "cheer"});
        h.Step();
        anim.SetBool("cheer", c.cheer);
        anim.SetBool("hurt", c.hurt);
        // The first of these frames enters the state at time 0 and 19 more reach 19/60, about
        // 0.317. Re-entering Cheer on each frame would hold it near 0 and fail the 0.3 check
        // below.
        h.Step(20);
        EXPECT_EQ(anim.CurrentState(), c.expected) << c.name;
        if (anim.IsInState("Cheer")) { EXPECT_GT(anim.NormalizedTime(), 0.3f) << "an any-state transition never re-enters its own state"; }
    }
}

TEST(Animator, AtEndTransitionWaitsForTheClip) {
    Harness h;
    auto& cross = SceneObject::Create("Cross");
    auto& anim = cross.AddComponent<Animator>();
    anim.AddState("Hidden");
    anim.AddState("ShowThenFade", Grow("ShowThenFade", 0.5f, false));
    // This transition has no parameter; the end of the clip alone triggers it.
    anim.AddTransition({.from = "ShowThenFade", .to = "Hidden", .atEnd = true});
    anim.Play("ShowThenFade");
    // One entry frame and 29 more reach 29/60 s of a 0.5 s clip, one frame short of its end.
    h.Step(1 + 29);
    EXPECT_TRUE(anim.IsInState("ShowThenFade"));
    h.Step();  // the clip's last frame
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 1);
    EXPECT_TRUE(anim.IsInState("ShowThenFade"));
    // The state changes a frame after the clip reaches its end, so the last key gets a frame on
    // screen.
    h.Step();
    EXPECT_TRUE(anim.IsInState("Hidden"));
}

TEST(Animator, PlayingTheCurrentStateKeepsItGoingUnlessATimeIsGiven) {
    Harness h;
    auto& clock = SceneObject::Create("Clock");
    auto& anim = clock.AddComponent<Animator>();
    anim.AddState("New State");
    anim.AddState("Wiggle", Grow("Wiggle", 1, true));
    // Asked for every frame, as a per-frame rule does.
    for (int i = 0; i < 31; ++i) {
        // Without a time, a repeated Play leaves the clip running: 31 steps reach 30/60. If each
        // call restarted it, the time would stay at 0.
        anim.Play("Wiggle");
        h.Step();
    }
    EXPECT_NEAR(anim.NormalizedTime(), 0.5, 0.01);
    // An explicit time restarts even the current state, and the following step shows that time
    // before any advance.
    anim.Play("Wiggle", 0);
    h.Step();
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0);
    anim.Play("Wiggle", 0.25f);
    // The new time can be read at once, with no step between.
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0.25f);
}

TEST(Animator, UnknownStateOrParameterWarnsAndChangesNothing) {
    Harness h;
    auto& sweet = SceneObject::Create("Sweet");
    auto& anim = SweetAnimator(sweet);
    anim.Play("Objectives");
    h.Step(5);
    float before = anim.NormalizedTime();

    ScopedLogCapture log;
    anim.Play("Cheer");
    anim.Play("Cheer", 0);
    // Each failed Play logs its own warning, unlike the misspelt parameter below, which is
    // reported once for three calls.
    EXPECT_EQ(log->Count("Animator: no state \"Cheer\" on \"Sweet\""), 2);
    EXPECT_TRUE(anim.IsInState("Objectives"));
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), before);

    for (int i = 0; i < 3; ++i) anim.SetBool("Selectd", true);
    EXPECT_EQ(log->Count("Animator: no parameter \"Selectd\" on \"Sweet\""), 1);  // once, not every frame
    // An unknown parameter reads as false; the failed SetBool did not create it.
    EXPECT_FALSE(anim.GetBool("Selectd"));
}

TEST(Animator, ReactivationReturnsToTheDefaultStateUnlessAStateIsPlayed) {
    Harness h;
    auto& caption = SceneObject::Create("WinText");
    auto& anim = SweetAnimator(caption);
    anim.SetBool("Selected", true);
    h.Step(10);
    ASSERT_TRUE(anim.IsInState("Selected"));

    caption.SetActive(false);
    caption.SetActive(true);
    // Read before any step: the reset belongs to the switch off and on, not to the next frame.
    EXPECT_FALSE(anim.GetBool("Selected"));  // parameters went back to their declared values
    h.Step();
    EXPECT_TRUE(anim.IsInState("New State"));

    caption.SetActive(false);
    anim.Play("Objectives");  // chosen while hidden: shown in that state
    caption.SetActive(true);
    h.Step();
    EXPECT_TRUE(anim.IsInState("Objectives"));
}

TEST(Animator, SpeedAndDisablingScaleTime) {
    Harness h;
    auto& flash = SceneObject::Create("BackgroundFlash");
    auto& anim = flash.AddComponent<Animator>();
    anim.AddState("Flash", Grow("Flash", 1, true));
    // Enters the state at time 0 before the speed changes, so all 12 later frames count: 12/60 ×
    // 2.5 = 0.5.
    h.Step();
    anim.speed = 2.5f;
    h.Step(12);  // 0.2 s at 2.5
    EXPECT_NEAR(anim.NormalizedTime(), 0.5, 0.01);
    anim.SetEnabled(false);
    h.Step(12);
    EXPECT_NEAR(anim.NormalizedTime(), 0.5, 0.01);
}

// One set of states can start differently on two objects, and comes back to its own start after
// it was hidden.
TEST(Animator, TheDefaultStateCanBeChosenAndIsReenteredAfterBeingHidden) {
    Harness h;
    auto& officer = SceneObject::Create("Officer");
    auto& anim = officer.AddComponent<Animator>();
    anim.AddState("Idle");
    anim.AddState("Wave", Grow("Wave", 1, false));
    anim.AddState("Cheer", Grow("Cheer", 1, true));
    // Takes effect at once, before the first step, replacing Idle, which was the default as the
    // first state added.
    anim.SetDefaultState("Cheer");
    EXPECT_EQ(anim.CurrentState(), "Cheer");
    h.Step();
    EXPECT_TRUE(anim.IsInState("Cheer"));
    // Leaves the default state, so the return to Cheer must come from the reactivation.
    anim.Play("Wave");
    h.Step(3);
    officer.SetActive(false);
    officer.SetActive(true);
    h.Step();
    EXPECT_TRUE(anim.IsInState("Cheer"));
    ScopedLogCapture log;
    anim.SetDefaultState("Dance");
    EXPECT_TRUE(log->Contains("no state \"Dance\"", LogLevel::Warning));
    officer.SetActive(false);
    officer.SetActive(true);
    h.Step();
    EXPECT_TRUE(anim.IsInState("Cheer")) << "an unknown state keeps the default";
}
