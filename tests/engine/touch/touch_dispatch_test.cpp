/*
 * Checks which object hears a touch, using a harness that turns presses, drags and taps into
 * frames. Areas in a fake world stand for world objects, and recorders on those objects write each
 * hook call as a line such as "A down" in a shared log; canvas buttons count their clicks. Most
 * checks then read the log or the counter. A press picks its target once and later drags and the
 * release go to it, while enter, over and exit follow the finger. Interface elements are asked
 * before the world behind them.
 */
#include "engine/touch_dispatch.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/touch/touch_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace {
// Two world areas side by side: "A" on the left half of the screen, "B" on the right.
struct TwoAreas {
    // Declared first, because the members below create objects and need its world to exist
    // already.
    Harness h;
    FakeWorldHit world;
    TouchLog log;
    SceneObject& a = SceneObject::Create("A");
    SceneObject& b = SceneObject::Create("B");
    TwoAreas() {
        a.AddComponent<TouchRecorder>(log);
        b.AddComponent<TouchRecorder>(log);
        // Areas are in screen pixels as left, top, width and height, so the two meet at x = 960
        // without overlapping.
        world.Add(a, {0, 0, 960, 1080});
        world.Add(b, {960, 0, 960, 1080});
        h.Step();
    }
};

// A canvas with one button in the middle of the screen over a world area covering it all.
struct ButtonOverWorld {
    Harness h;
    FakeWorldHit world;
    TouchLog log;
    int clicks = 0;
    SceneObject& ground = SceneObject::Create("Ground");
    SceneObject& canvas = SceneObject::Create("Canvas");
    // A pointer and not a reference like the others: the button can be made only after the canvas
    // component has been added in the constructor body.
    SceneObject* button = nullptr;
    ButtonOverWorld() {
        ground.AddComponent<TouchRecorder>(log);
        world.Add(ground, {0, 0, 1920, 1080});
        canvas.AddComponent<Canvas>();
        button = &CreateUIObject("PlayBttn", canvas, {300, 120});
        button->AddComponent<Image>();
        // The listener captures this, so the fixture must stay where it was built and not be
        // copied or moved.
        button->AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        h.Step();
    }
    Button& btn() { return *button->GetComponent<Button>(); }
};
}  // namespace

TEST(TouchDispatch, ReleaseGoesToThePressTargetWherePointerEnds) {
    TwoAreas t;
    t.h.PressScreen({100, 500});
    t.h.DragToScreen({1500, 500}, 0.1f);
    t.h.ReleaseScreen({1500, 500});
    EXPECT_EQ(t.log.Count("A down"), 1);
    // 0.1 s is about six frames, each with a drag. The lower bound leaves room for one frame more
    // or less at the ends.
    EXPECT_GE(t.log.Count("A drag"), 5);
    EXPECT_EQ(t.log.Count("A up"), 1);
    EXPECT_EQ(t.log.Count("B down"), 0);
    EXPECT_EQ(t.log.Count("B drag"), 0);
    EXPECT_EQ(t.log.Count("B up"), 0);
    // The press frame itself is no drag: the first drag comes a frame later.
    auto firstDrag = std::find(t.log.lines.begin(), t.log.lines.end(), "A drag");
    auto down = std::find(t.log.lines.begin(), t.log.lines.end(), "A down");
    // Both iterators point into the same log, so comparing them compares the order of the two
    // lines.
    EXPECT_LT(down, firstDrag);
}

TEST(TouchDispatch, EnterOverEachFrameAndExit) {
    TwoAreas t;
    t.h.PressScreen({100, 500});
    t.h.Step(3);
    t.h.MoveScreen({1500, 500});
    t.h.Step(2);
    t.h.ReleaseScreen({1500, 500});
    // The press runs one frame, Step(3) three, the move one, Step(2) two and the release one.
    // After the move the drags still go to A, which had the press, while enter and over go to B
    // under the finger. The release frame brings neither drag nor over, just the end of the press
    // and the exit.
    std::vector<std::string> expected = {
        "A down", "A enter", "A over",                                                                         // press frame
        "A drag", "A over",  "A drag", "A over", "A drag", "A over", "A drag", "A exit", "B enter", "B over",  // moved onto B
        "A drag", "B over",  "A drag", "B over", "A up",   "B exit",                                           // the finger lifts
    };
    EXPECT_EQ(t.log.lines, expected);
    t.log.lines.clear();
    t.h.Step(3);  // nothing while the finger is off the screen
    EXPECT_TRUE(t.log.Empty());
}

TEST(TouchDispatch, WhatReceivesNothing) {
    // 0: area disabled, 1: object inactive, 2: a component disabled (the other still hears)
    for (int c : {0, 1, 2}) {
        TwoAreas t;
        // Areas keep the order in which they were added, so the first one belongs to A.
        if (c == 0) t.world.areas[0].enabled = false;
        if (c == 1) t.a.SetActive(false);
        TouchLog second;
        if (c == 2) {
            // A second recorder on the same object with its own log, so the two can be told apart:
            // the disabled one must stay silent while the enabled one beside it still hears the
            // tap.
            t.a.AddComponent<TouchRecorder>(second).SetEnabled(false);
            t.h.Step();
        }
        t.h.TapScreen({100, 500});
        if (c == 2) {
            EXPECT_TRUE(second.Empty());
            EXPECT_EQ(t.log.Count("A down"), 1);
        } else {
            EXPECT_TRUE(t.log.Empty()) << "case " << c;
        }
    }
}

TEST(TouchDispatch, WorldObjectUnderAButtonDoesNotGetItsTap) {
    ButtonOverWorld t;
    ASSERT_TRUE(t.h.Tap("PlayBttn"));
    EXPECT_EQ(t.clicks, 1);
    // The area covers the whole screen, button included, so an empty log means the button kept the
    // touch from it.
    EXPECT_TRUE(t.log.Empty());
    // Beside the button the world answers.
    t.h.TapScreen({50, 50});
    EXPECT_EQ(t.log.Count("Ground down"), 1);
    EXPECT_EQ(t.log.Count("Ground up"), 1);
    EXPECT_EQ(t.clicks, 1);
}

TEST(TouchDispatch, NonInteractableButtonIgnoresTapAndStillCoversTheWorld) {
    ButtonOverWorld t;
    t.btn().interactable = false;
    // Tap answers whether the named object was found and touched, not whether anything reacted, so
    // it is true here although no click follows.
    ASSERT_TRUE(t.h.Tap("PlayBttn"));
    EXPECT_EQ(t.clicks, 0);
    EXPECT_TRUE(t.log.Empty());
    t.h.Step();
    EXPECT_EQ(t.button->GetComponent<Image>()->tint, t.btn().colors.disabledColor);
    t.btn().interactable = true;
    ASSERT_TRUE(t.h.Tap("PlayBttn"));
    EXPECT_EQ(t.clicks, 1);
}

TEST(TouchDispatch, HiddenButtonIgnoresTap) {
    ButtonOverWorld t;
    // Taken while the button is still active, since the tap below has to land on the same spot by
    // coordinates, without the name.
    Vector2 centre = t.button->GetComponent<RectTransform>()->ScreenCentre();
    t.button->SetActive(false);
    ScopedLogCapture log;
    EXPECT_FALSE(t.h.Tap("PlayBttn"));  // not found by name either
    EXPECT_TRUE(log->Contains("no active object named \"PlayBttn\"", LogLevel::Error));
    t.h.TapScreen(centre);
    EXPECT_EQ(t.clicks, 0);
    EXPECT_EQ(t.log.Count("Ground down"), 1);  // nothing covers the world any more
}

TEST(TouchDispatch, ElementThatIsNotARaycastTargetLetsTheTouchThrough) {
    ButtonOverWorld t;
    // The image is the only thing on the button that can be hit, so without it the button cannot
    // be reached even though it is active and interactable.
    t.button->GetComponent<Image>()->raycastTarget = false;
    ASSERT_TRUE(t.h.Tap("PlayBttn"));
    EXPECT_EQ(t.clicks, 0);
    EXPECT_EQ(t.log.Count("Ground down"), 1);
}

TEST(TouchDispatch, ClickNeedsPressAndReleaseOnTheSameButton) {
    ButtonOverWorld t;
    Vector2 centre = t.button->GetComponent<RectTransform>()->ScreenCentre();
    // Pressed on the button, released off it.
    t.h.PressScreen(centre);
    // The colour has changed by the end of the press frame itself, before the finger moves or
    // lifts.
    EXPECT_EQ(t.button->GetComponent<Image>()->tint, t.btn().colors.pressedColor);
    t.h.MoveScreen({50, 50});
    t.h.ReleaseScreen({50, 50});
    EXPECT_EQ(t.clicks, 0);
    // Pressed off the button, released on it: the world had the press and gets the release.
    t.h.PressScreen({50, 50});
    t.h.MoveScreen(centre);
    t.h.ReleaseScreen(centre);
    EXPECT_EQ(t.clicks, 0);
    // The count is 1 and not 2, so the first release over the ground, from a press that began on
    // the button, did not reach it.
    EXPECT_EQ(t.log.Count("Ground up"), 1);
    // Wandering off and back before releasing still clicks.
    t.h.PressScreen(centre);
    // Leaving the button does not cancel the press; what counts is where the finger is when it
    // lifts.
    t.h.MoveScreen({50, 50});
    t.h.MoveScreen(centre);
    t.h.ReleaseScreen(centre);
    EXPECT_EQ(t.clicks, 1);
    t.h.Step();
    EXPECT_EQ(t.button->GetComponent<Image>()->tint, t.btn().colors.normalColor);
}

TEST(TouchDispatch, TapOnAButtonsLabelOrIconReachesTheButton) {
    ButtonOverWorld t;
    // The icon sits in the label and the label in the button, so a touch on the icon has to climb
    // two levels to find something that handles clicks.
    auto& label = CreateUIObject("Label", *t.button, {200, 80});
    label.AddComponent<Text>().raycastTarget = true;
    label.GetComponent<Text>()->text = "PLAY";
    auto& icon = CreateUIObject("Icon", label, {40, 40});
    icon.AddComponent<Image>();
    t.h.Step();
    ASSERT_TRUE(t.h.Tap("Icon"));
    ASSERT_TRUE(t.h.Tap("Label"));
    EXPECT_EQ(t.clicks, 2);
    EXPECT_TRUE(t.log.Empty());
}

TEST(TouchDispatch, QuickTapBetweenTwoFramesIsNotLost) {
    ButtonOverWorld t;
    Vector2 centre = t.button->GetComponent<RectTransform>()->ScreenCentre();
    Input::FeedPointer(true, centre);
    Input::FeedPointer(false, centre);
    // Both events are waiting, but this frame takes only the press and the next takes the release.
    // Handled together, the press might never be seen.
    t.h.Step();
    EXPECT_TRUE(Input::PointerDown());
    t.h.Step();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(t.clicks, 1);
}

TEST(TouchDispatch, DragOnAButtonInAScrollingListScrollsAndCancelsTheTap) {
    Harness h;
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& view = CreateUIObject("Scroll", canvas, {400, 400});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    auto& content = CreateUIObject("Content", view, {400, 1000});
    auto& contentRect = *content.GetComponent<RectTransform>();
    // Anchored and pivoted at the top centre, the content rests at y = 0 when scrolled to the top,
    // and its y grows as it moves up.
    contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 1};
    scroll.content = contentRect;
    int clicks = 0;
    auto& row = CreateUIObject("ClaimBttn", content, {300, 100}, {0, -60});
    row.AddComponent<Image>();
    row.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    h.Step();
    ASSERT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4);
    ASSERT_TRUE(h.Press("ClaimBttn"));
    Vector2 p = Input::PointerPosition();
    h.DragToScreen({p.x, p.y - 300}, 0.2f);  // finger up the screen
    h.Release();
    // The row travels with the finger, so the release still lands on the button; it is the drag
    // that cancels the click, not the position.
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(scroll.verticalNormalizedPosition(), 1);
    // The content is 1000 high in a view of 400, which leaves 600 to scroll. A drag of 300 stays
    // within that, so the content follows the finger exactly without being held at an end.
    EXPECT_NEAR(contentRect.anchoredPosition.y, 300, 1e-3);
    // A plain tap on the button still clicks.
    ASSERT_TRUE(h.Tap("ClaimBttn"));
    EXPECT_EQ(clicks, 1);
}

TEST(TouchDispatch, HandlerMayDestroyOrHideTheObject) {
    // Removes its own object from inside the press hook, either for good or by hiding it, while
    // the touch is still going on.
    struct Vanish : Component {
        bool destroy;
        int ups = 0;
        explicit Vanish(bool d) : destroy(d) {}
        void OnTouchDown() override {
            if (destroy) Destroy(sceneObject());
            else sceneObject().SetActive(false);
        }
        void OnTouchUp() override { ++ups; }
    };
    for (bool destroy : {true, false}) {
        Harness h;
        FakeWorldHit world;
        auto& obj = SceneObject::Create("Thief");
        // When the object is destroyed this reference dies at the end of the press frame, so the
        // counter is read below only in the run that hides it.
        auto& v = obj.AddComponent<Vanish>(destroy);
        world.Add(obj, {0, 0, 1920, 1080});
        h.Step();
        h.PressScreen({10, 10});
        // The touch goes on after its target has left: these drags and the release must cope with
        // a press target that is freed or inactive.
        h.DragToScreen({200, 200}, 0.1f);
        h.Release();
        if (!destroy) {
            EXPECT_EQ(v.ups, 0);  // an inactive object hears nothing
        }
        EXPECT_EQ(SceneObject::Find("Thief"), nullptr);
    }
}

TEST(TouchDispatch, TouchHooksAreKnownFromTheType) {
    struct Plain : Component {
        void Update() override {}
    };
    // The hook is overridden in the private part of the class and must be recognised all the same.
    class Private : public Component {
        void OnTouchOver() override {}
    };
    struct Derived : TouchRecorder {
        using TouchRecorder::TouchRecorder;
    };
    Harness h;
    TouchLog log;
    auto& o = SceneObject::Create("O");
    EXPECT_EQ(o.AddComponent<Plain>().TouchHooks(), 0);
    EXPECT_EQ(o.AddComponent<Private>().TouchHooks(), kTouchOverHook);
    // 63 has the six lowest bits set, one for each kind of line the recorder writes: down, up,
    // drag, enter, over and exit. The derived type declares none itself, so inherited hooks count.
    EXPECT_EQ(o.AddComponent<Derived>(log).TouchHooks(), 63);
    // Masked to the one bit, because a button may well have other hooks.
    EXPECT_EQ(o.AddComponent<Button>().TouchHooks() & kTouchDragHook, 0);
}

TEST(TouchDispatch, TapByNameOnAWorldObjectUsesTheCamera) {
    Harness h;
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform.localPosition = {0, 0, -10};
    FakeWorldHit world;
    TouchLog log;
    auto& car = SceneObject::Create("Car");
    car.transform.localPosition = {4, -2, 0};
    car.AddComponent<TouchRecorder>(log);
    Vector2 at = cam.GetComponent<Camera>()->WorldToScreenPoint({4, -2, 0});
    // A square of 40 pixels centred on where the camera shows the car. The tap by name hits it
    // only if the harness projects the car's position through the same camera.
    world.Add(car, {at.x - 20, at.y - 20, 40, 40});
    h.Step();
    ASSERT_TRUE(h.Tap("Car"));
    EXPECT_EQ(log.Count("Car down"), 1);
    h.PressWorld({4, -2});
    // The press turned a world point into a screen point, and this turns it back; the small
    // tolerance allows for rounding on the way.
    Vector3 w = Input::PointerWorldPosition();
    EXPECT_NEAR(w.x, 4, 1e-3);
    EXPECT_NEAR(w.y, -2, 1e-3);
    h.Release();
    // One from the tap by name and one from the press at the world position.
    EXPECT_EQ(log.Count("Car up"), 2);
    ScopedLogCapture logs;
    EXPECT_FALSE(h.Tap("Nobody"));
    EXPECT_TRUE(logs->Contains("no active object named \"Nobody\"", LogLevel::Error));
}
