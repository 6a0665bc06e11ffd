/*
 * Plays named clips on scene objects through ClipPlayer and measures where the keys have moved
 * them after a counted number of frames. A clip is added, chosen with Play and then advanced by
 * the harness's steps, the first of which shows time 0. With 60 frames a second, a clip of t
 * seconds at normal speed therefore stops on frame 60t + 1. Tracks find their targets by a path
 * below the player's object, and events call back into the test while the animation is being
 * advanced.
 */
#include "engine/clip_player.h"

#include <gtest/gtest.h>

#include "engine/animation_system.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/animation/animation_fixtures.h"

namespace {

// x goes 0 -> 10 over one second.
AnimationClip Slide(const char* name, bool loop = false) {
    // Position x equals ten times the playback time, so checks can read the time from the object.
    // The length of 0 is replaced by the time of the last key, one second.
    AnimationClip clip{name, 0, loop};
    clip.AddPositionKey("", 0, {0, 0}).AddPositionKey("", 1, {10, 0});
    return clip;
}

// Frames stepped until the player stops (or the limit).
int FramesUntilStopped(Harness& h, const ClipPlayer& player, int limit = 1000) {
    int frames = 0;
    // The limit ends the wait for a clip that never stops, such as a looping one. The frame on
    // which the player stops is counted.
    while (player.IsPlaying() && frames < limit) {
        h.Step();
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(ClipPlayer, NonLoopingClipStopsAtItsEndWithTheLastKeyApplied) {
    Harness h;
    auto& star = SceneObject::Create("SceneChangeStar");
    auto& player = star.AddComponent<ClipPlayer>();
    player.AddClip(Slide("ChangeScene"));
    EXPECT_FLOAT_EQ(player.Length("ChangeScene"), 1.0f);

    ASSERT_TRUE(player.Play("ChangeScene"));
    h.Step();  // the first frame shows the first key
    EXPECT_FLOAT_EQ(star.transform.localPosition.x, 0);
    EXPECT_TRUE(player.IsPlaying("ChangeScene"));
    h.Step(30);
    EXPECT_NEAR(star.transform.localPosition.x, 5, 0.01);

    // One second at 60 frames a second: 60 frames after the first one.
    EXPECT_EQ(30 + FramesUntilStopped(h, player), 60);
    EXPECT_FALSE(player.IsPlaying("ChangeScene"));
    // Compared exactly, since the end must apply the last key itself and not a blend just short of
    // it.
    EXPECT_EQ(star.transform.localPosition.x, 10);
    h.Step(10);
    EXPECT_EQ(star.transform.localPosition.x, 10);

    // Playing again starts over.
    player.Play("ChangeScene");
    // The first step shows time 0 again and the second 1/60 s, so x is 10/60.
    h.Step(2);
    EXPECT_NEAR(star.transform.localPosition.x, 10.0f / 60, 0.01);
}

TEST(ClipPlayer, ExplicitLengthHoldsTheLastKeyUntilTheEnd) {
    Harness h;
    auto& obj = SceneObject::Create("Tick");
    auto& player = obj.AddComponent<ClipPlayer>();
    // The length is longer than the last key's time of 0.25 s, so the scale has to stay at 1 for
    // the second half.
    AnimationClip pop{"TickPopIn", 0.5f};
    pop.AddScaleKey("", 0, {0, 0, 0}).AddScaleKey("", 0.25f, {1, 1, 1});
    player.AddClip(pop);
    EXPECT_FLOAT_EQ(player.Length("TickPopIn"), 0.5f);
    player.Play("TickPopIn");
    EXPECT_EQ(FramesUntilStopped(h, player), 31);  // the start frame and 30 more
    EXPECT_EQ(obj.transform.localScale, Vector3::One());
}

TEST(ClipPlayer, LoopingClipWrapsAndKeepsPlaying) {
    Harness h;
    auto& obj = SceneObject::Create("Objective");
    auto& player = obj.AddComponent<ClipPlayer>();
    player.AddClip(Slide("CCTVPulse2", true));
    player.Play("CCTVPulse2");
    // At 1.5 s the second pass is half done, so x is 5 and the playback time reads 0.5, not 1.5.
    h.Step(1 + 90);  // 1.5 s in
    EXPECT_TRUE(player.IsPlaying("CCTVPulse2"));
    EXPECT_NEAR(obj.transform.localPosition.x, 5, 0.02);
    EXPECT_NEAR(player.PlaybackTime(), 0.5, 0.001);
    player.Stop();
    h.Step(5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(obj.transform.localPosition.x, 5, 0.02);  // stopping leaves the pose
}

TEST(ClipPlayer, PerClipSpeedStretchesPlaybackAndIsKept) {
    Harness h;
    auto& dirt = SceneObject::Create("Dirt");
    auto& player = dirt.AddComponent<ClipPlayer>();
    player.AddClip(Slide("FadeOut"));
    player.AddClip(Slide("CreateDirt"));
    // Half speed makes the one-second clip last two seconds: 120 frames after the first, 121 in
    // all. Two runs show that Play does not reset the speed, and the other clip still takes 61.
    player.SetSpeed("FadeOut", 0.5f);
    EXPECT_FLOAT_EQ(player.Speed("FadeOut"), 0.5f);
    EXPECT_FLOAT_EQ(player.Speed("CreateDirt"), 1.0f);
    EXPECT_FLOAT_EQ(player.Length("FadeOut"), 1.0f);  // the length is the clip's own

    for (int run = 0; run < 2; ++run) {
        player.Play("FadeOut");
        EXPECT_EQ(FramesUntilStopped(h, player), 121) << "run " << run;
    }
    player.Play("CreateDirt");
    EXPECT_EQ(FramesUntilStopped(h, player), 61);
}

TEST(ClipPlayer, EveryKindOfTrackReachesItsTarget) {
    Harness h;
    auto& car = SceneObject::Create("Car");
    auto& body = SceneObject::Create("Body", car);
    auto& light = SceneObject::Create("Light", body);
    auto& tint = body.AddComponent<FakeTint>();
    auto& lightTint = light.AddComponent<FakeTint>();
    auto red = NamedSprite("cars/red");
    auto blue = NamedSprite("cars/blue");

    AnimationClip clip{"Flicker", 1};
    // An empty path is the car itself, and longer paths go down through its children by name.
    clip.AddRotationKey("", 0, 0)
        .AddRotationKey("", 1, 90)
        .AddScaleKey("Body", 0, {1, 1, 1})
        .AddScaleKey("Body", 1, {2, 3, 1})
        .AddColorKey("Body", 0, Color::White())
        .AddColorKey("Body", 1, Color::Black())
        .AddAlphaKey("Body/Light", 0, 1)
        .AddAlphaKey("Body/Light", 1, 0)
        .AddActiveKey("Body/Light", 0, true)
        .AddActiveKey("Body/Light", 0.75f, false)
        .AddSpriteKey("Body", 0, red)
        .AddSpriteKey("Body", 0.5f, blue)
        .AddPositionKey("Missing/Child", 0, {5, 5});  // no such object: skipped
    auto& player = car.AddComponent<ClipPlayer>();
    player.AddClip(clip);
    player.Play("Flicker");
    // At 0.4 s the blended tracks read 0.4 × 90 = 36 degrees, 1 + 0.4 × 2 = 1.8 in height and 1 -
    // 0.4 = 0.6 for the red and alpha values.
    h.Step(1 + 24);  // 0.4 s

    EXPECT_NEAR(car.transform.localRotation, 36, 0.1);
    EXPECT_NEAR(body.transform.localScale.y, 1.8, 0.01);
    EXPECT_NEAR(tint.color.r, 0.6, 0.01);
    EXPECT_FLOAT_EQ(tint.color.a, 1);  // colour keys carry their own alpha
    EXPECT_NEAR(lightTint.color.a, 0.6, 0.01);
    EXPECT_FLOAT_EQ(lightTint.color.r, 1);  // alpha keys leave the rest of the colour
    EXPECT_EQ(tint.sprite, red);            // sprites and the active flag step, never blend
    EXPECT_TRUE(light.activeSelf());

    // Now past the sprite key at 0.5 s but before the active key at 0.75 s, so just the sprite has
    // changed.
    h.Step(12);  // 0.6 s
    EXPECT_EQ(tint.sprite, blue);
    EXPECT_TRUE(light.activeSelf());
    h.Step(12);  // 0.8 s
    EXPECT_FALSE(light.activeSelf());
}

TEST(ClipPlayer, EventsFireOncePerPass) {
    Harness h;
    auto& obj = SceneObject::Create("Sweet");
    int starts = 0, halves = 0;
    AnimationClip loop = Slide("Selected", true);
    // An event at time 0 fires on the first frame of every pass, including the first one after
    // Play.
    loop.AddEvent(0, [&](SceneObject&) { ++starts; });
    loop.AddEvent(0.5f, [&](SceneObject& animated) {
        EXPECT_EQ(&animated, &obj);
        ++halves;
    });
    auto& player = obj.AddComponent<ClipPlayer>();
    player.AddClip(loop);
    player.Play("Selected");
    // The half-way event falls at 0.5, 1.5 and 2.5 s. The last is exactly where stepping ends, so
    // an event on the current frame's time must already have fired.
    h.Step(1 + 150);  // 2.5 s: passes start at 0, 1 and 2
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(halves, 3);
}

TEST(ClipPlayer, UnknownClipWarnsAndChangesNothing) {
    Harness h;
    auto& obj = SceneObject::Create("TutorialFinger");
    auto& player = obj.AddComponent<ClipPlayer>();
    player.AddClip(Slide("Clicking", true));
    player.Play("Clicking");
    h.Step(10);

    ScopedLogCapture log;
    EXPECT_FALSE(player.Play("Clicked"));
    EXPECT_TRUE(log->Contains("ClipPlayer: no clip \"Clicked\" on \"TutorialFinger\"", LogLevel::Warning));
    EXPECT_TRUE(player.IsPlaying("Clicking"));
    EXPECT_EQ(player.CurrentClip(), "Clicking");
    // Asking for the length of an unknown clip returns 0 and also warns, which is why two warnings
    // are counted below after one failed Play.
    EXPECT_EQ(player.Length("Clicked"), 0);
    EXPECT_EQ(log->Count("no clip \"Clicked\""), 2);
    EXPECT_FALSE(player.HasClip("Clicked"));
}

TEST(ClipPlayer, DisabledOrInactivePlayerHoldsItsPlace) {
    Harness h;
    auto& obj = SceneObject::Create("Picture");
    auto& player = obj.AddComponent<ClipPlayer>();
    player.AddClip(Slide("FadeIn"));
    player.SetEnabled(false);
    player.Play("FadeIn");  // a disabled player takes the clip and starts once enabled
    h.Step(30);
    EXPECT_EQ(obj.transform.localPosition.x, 0);
    player.SetEnabled(true);
    // Had the 30 disabled frames counted, the clip would have been at its end long before this. It
    // starts at 0 instead, with one frame to show the first key and 30 to reach x = 5.
    h.Step(1 + 30);
    EXPECT_NEAR(obj.transform.localPosition.x, 5, 0.01);

    obj.SetActive(false);
    h.Step(30);
    obj.SetActive(true);
    // The clip resumes with a normal advance, without a start frame: 31/60 s gives x = 5 + 10/60.
    h.Step(1);
    EXPECT_NEAR(obj.transform.localPosition.x, 5.0f + 10.0f / 60, 0.01);
}

TEST(ClipPlayer, PlayAutomaticallyRunsTheDefaultClipOnEveryActivation) {
    Harness h;
    auto& greeter = SceneObject::Create("Greeter");
    // Switched off before the player is added, so that activation comes after the clips and the
    // flag are in place.
    greeter.SetActive(false);
    auto& player = greeter.AddComponent<ClipPlayer>();
    player.playAutomatically = true;
    player.AddClip(Slide("WalkIn"));
    player.AddClip(Slide("MoveIntoScene"));
    EXPECT_EQ(player.DefaultClip(), "WalkIn");

    greeter.SetActive(true);
    // Playback starts within the activation itself, before any step.
    EXPECT_TRUE(player.IsPlaying("WalkIn"));
    player.Play("MoveIntoScene");
    greeter.SetActive(false);
    greeter.SetActive(true);
    // The default clip replaces the one chosen by hand before the object was hidden.
    EXPECT_TRUE(player.IsPlaying("WalkIn"));
}

TEST(ClipPlayer, KeysAndEventsMaySwitchOffOrDestroyAnimatedObjects) {
    Harness h;
    auto& a = SceneObject::Create("A");
    auto& b = SceneObject::Create("B");
    auto& c = SceneObject::Create("C");
    auto& playerA = a.AddComponent<ClipPlayer>();
    auto& playerB = b.AddComponent<ClipPlayer>();
    auto& playerC = c.AddComponent<ClipPlayer>();

    AnimationClip hideSelf{"Hide", 0.1f};
    // The key switches off the very object whose player is applying it.
    hideSelf.AddActiveKey("", 0.05f, false);
    AnimationClip kill{"Kill", 0.1f};
    // The event runs while the system is working through its players, so it changes that set from
    // within: B is hidden and C destroyed before the frame is over. Hide and Kill both act at 0.05
    // s, three frames after their first.
    kill.AddEvent(0.05f, [&](SceneObject&) {
        b.SetActive(false);
        Destroy(c);
        playerB.Play("Slide");  // a player switched off may still take a clip
    });
    playerA.AddClip(kill);
    playerB.AddClip(hideSelf);
    playerB.AddClip(Slide("Slide"));
    playerC.AddClip(Slide("Slide", true));
    playerA.Play("Kill");
    playerB.Play("Hide");
    playerC.Play("Slide");
    EXPECT_EQ(AnimationSystem::Current()->Count(), 3);

    // Enough for the 0.1 s Kill clip to end too, which takes 7 frames.
    h.Step(10);
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(SceneObject::Find("C"), nullptr);
    EXPECT_EQ(AnimationSystem::Current()->Count(), 1);
    EXPECT_FALSE(playerA.IsPlaying());

    b.SetActive(true);
    // Slide, chosen while B was hidden, begins at its first key: one start frame and 30 more give
    // x = 5.
    h.Step(31);
    EXPECT_NEAR(b.transform.localPosition.x, 5, 0.01);
}

// Interface elements are placed by their anchored position; a position track moves that.
TEST(ClipPlayerInterface, PositionTrackMovesAnInterfaceElement) {
    Harness h;
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& finger = CreateUIObject("Finger", canvas, {120, 120}, {0, 0});
    AnimationClip sweep("Sweep", 1.0f);
    sweep.AddPositionKey("", 0, {0, 0, 0}).AddPositionKey("", 1, {300, 0, 0});
    auto& player = finger.AddComponent<ClipPlayer>();
    player.AddClip(std::move(sweep));
    h.Step();
    ASSERT_TRUE(player.Play("Sweep"));
    // Longer than the one-second clip, so the element rests on the last key.
    h.Advance(1.2f);
    EXPECT_NEAR(RectTransform::Of(finger).anchoredPosition.x, 300, 0.01f);
    // The track must write the anchored position alone; the object's own local position stays
    // untouched.
    EXPECT_EQ(finger.transform.localPosition, Vector3::Zero());
}
