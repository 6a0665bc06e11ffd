/*
 * Assembles the level in code and hands its pieces to the level manager through references and
 * lists. Build begins the level, then helpers add the drawing pad with its digits, the camera
 * views, the slider, the announcement and the tutorial. Part1 gathers what belongs to tracing and
 * Part2 what belongs to the search, so the manager can switch a whole step at once. Pieces for
 * later steps are created hidden and turned on by the manager. Lists paired by position, such as
 * digit shapes and their glows, must be filled in the same order.
 */
#include "minigames/cctv/cctv_scene.h"

#include <string>
#include <vector>

#include "content/synth.h"
#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "minigames/cctv/cctv_number.h"
#include "minigames/cctv/level_manager_cctv.h"
#include "screens/face_paint/facepaint_creator.h"

using SceneKit::Element;
using SceneKit::WorldPicture;

namespace CctvScene {
namespace {
// Each digit's touch points along its dotted path, in pixels of its 400 x 560 picture (y down),
// the first at the green start dot.
const std::vector<Vector2> kDigitPoints[10] = {
    {{200, 65},
     {282, 106},
     {333, 214},
     {339, 302},
     {321, 388},
     {257, 476},
     {171, 490},
     {96, 424},
     {67, 346},
     {61, 258},
     {79, 172},
     {143, 84}},
    {{110, 150}, {192, 82}, {220, 123}, {220, 217}, {220, 311}, {220, 406}, {220, 500}},
    {{72, 167},
     {112, 94},
     {189, 60},
     {270, 80},
     {322, 146},
     {324, 229},
     {268, 300},
     {202, 366},
     {136, 433},
     {70, 500},
     {160, 500},
     {250, 500},
     {340, 500}},
    {{87, 132},
     {156, 67},
     {252, 75},
     {308, 151},
     {283, 241},
     {195, 280},
     {271, 294},
     {320, 380},
     {279, 470},
     {206, 500},
     {128, 482},
     {78, 424}},
    {{270, 500},
     {270, 406},
     {270, 311},
     {270, 217},
     {270, 123},
     {252, 85},
     {200, 160},
     {148, 235},
     {95, 310},
     {92, 360},
     {189, 360},
     {286, 360},
     {350, 360}},
    {{320, 60},
     {230, 60},
     {140, 60},
     {105, 123},
     {98, 218},
     {125, 251},
     {211, 230},
     {293, 264},
     {337, 339},
     {326, 424},
     {263, 486},
     {175, 498},
     {79, 432}},
    {{300, 70},
     {237, 147},
     {173, 223},
     {110, 300},
     {89, 335},
     {162, 267},
     {264, 274},
     {326, 351},
     {309, 447},
     {222, 499},
     {125, 472},
     {82, 359}},
    {{60, 60}, {153, 60}, {247, 60}, {340, 60}, {304, 148}, {268, 236}, {232, 324}, {196, 412}, {160, 500}},
    {{200, 265},
     {122, 232},
     {96, 155},
     {138, 84},
     {222, 67},
     {291, 115},
     {300, 196},
     {243, 256},
     {251, 275},
     {319, 348},
     {308, 445},
     {226, 502},
     {127, 482},
     {76, 398},
     {107, 305}},
    {{320, 180},
     {280, 265},
     {187, 294},
     {103, 248},
     {83, 156},
     {140, 80},
     {237, 71},
     {310, 133},
     {317, 212},
     {308, 308},
     {299, 404},
     {290, 500}},
};
// Shared by the pad, the digits and, multiplied by kUnitPixels, the trail surface in the
// interface. Moving only one of them would pull the trail away from the dots.
constexpr Vector3 kPad{2.4f, -0.85f, 0};
constexpr float kUnitPixels = 108;  // canvas pixels per world unit
// A higher value draws over a lower one, so a person stands in front of the place but behind the
// monitor frame. The gaps leave room for in-between layers: the finished digit uses kPoint + 1.
enum Order { kBack = -20, kPadBack = -10, kDigitBack = -8, kDigit = -6, kPoint = -4, kView = 0, kPerson = 2, kFrame = 4 };

// Moves the origin from the picture's top left corner to its middle (200, 280), turns y upwards
// and divides by 100 pixels a unit. The first point of digit 0, (200, 65), becomes (0, 2.15).
Vector3 FromPicture(Vector2 p) { return {(p.x - 200) / 100, (280 - p.y) / 100, -0.1f}; }

// Builds the tracing step. Its four top pieces, the pad, the trail surface, the code display and
// the digits' parent, all go into Part1. One left out would stay on screen when the search begins.
void Pad(LevelManager_CCTV& level, SceneObject& hud) {
    SceneObject& pad = WorldPicture(nullptr, "Fingerprint", "cctv/pad", kPad);
    pad.GetComponent<SpriteRenderer>()->sortingOrder = kPadBack;
    pad.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {5.0f, 7.0f}, .isTrigger = true});
    auto& creator = pad.AddComponent<Facepaint_Creator>();
    // The trail is see-through, so the dots still show under it.
    creator.col = {{1, 0.83f, 0.23f, 1}, {1, 0.62f, 0.26f, 1}};
    creator.brushSize = 0.35f;
    // The trail is painted on a picture over the pad, in the interface.
    SceneObject& surface =
        Element(hud, "FingerprintTrail", {}, true, {kPad.x * kUnitPixels, kPad.y * kUnitPixels}, {5.2f * kUnitPixels, 7.2f * kUnitPixels});
    auto& raw = surface.AddComponent<RawImage>();
    // The surface lies over the pad, so it must not take the touches meant for the pad and its
    // points.
    raw.raycastTarget = false;
    // See-through as a whole, so the dots show under the trail and overlaps do not darken.
    raw.color = {1, 1, 1, 0.7f};
    creator.surface = raw;
    level.Fingerprint = pad;
    level.Part1.emplace_back(pad);
    level.Part1.emplace_back(surface);

    // The code display: a key for each digit, lit once its digit is traced.
    SceneObject& keys = Element(hud, "CodeDisplay", "ui/panel", true, {-560, 60}, {700, 420});
    keys.GetComponent<Image>()->type = ImageType::Sliced;
    level.Part1.emplace_back(keys);
    Ref<Facepaint_Creator> creatorRef = creator;
    // The digits lie on the pad but are not its children: the pad's children are the drawn lines,
    // which are wiped between digits.
    SceneObject& digits = WorldPicture(nullptr, "Digits", {}, kPad);
    level.Part1.emplace_back(digits);
    // One pass makes everything a digit needs: its key, the lit key over it, the glow, the shape,
    // the finished look and the touch points. The index d ties them together, and it is also the
    // row of kDigitPoints.
    for (int d = 0; d < 10; ++d) {
        // Two rows of five keys, 125 pixels apart and centred on the display. Digit 7 is in column
        // 2 of the lower row, at x = -250 + 250 = 0 and y = -100.
        const Vector2 at{-250.0f + 125.0f * static_cast<float>(d % 5), d < 5 ? 90.0f : -100.0f};
        Element(keys, "Key " + std::to_string(d), "cctv/code_slot", true, at, {110, 150}).GetComponent<Image>()->raycastTarget = false;
        // Hidden until the digit is traced; it sits at the same place as the plain key and is
        // turned on as thisNumberIcon.
        SceneObject& lit = Element(keys, "Lit " + std::to_string(d), "cctv/code_" + std::to_string(d), false, at, {110, 150});
        lit.GetComponent<Image>()->raycastTarget = false;

        SceneObject& glow = WorldPicture(&digits, "Glow " + std::to_string(d), "cctv/digit_glow", {0, 0, 0.05f}, 1, false);
        glow.GetComponent<SpriteRenderer>()->sortingOrder = kDigitBack;
        // BackgroundOf finds a glow by the position of its shape in PossibleNumbers, so this list
        // and that one must each gain exactly one entry per pass.
        level.PossibleNumberBackgrounds.emplace_back(glow);

        SceneObject& shape = WorldPicture(&digits, "Number " + std::to_string(d), "cctv/digit_" + std::to_string(d), {}, 1, false);
        shape.GetComponent<SpriteRenderer>()->sortingOrder = kDigit;
        auto& number = shape.AddComponent<CCTV_Number>();
        number.creator = creatorRef;
        number.thisNumberIcon = lit;
        // A green copy of the digit that starts with zero alpha. It is a child of the shape, where
        // FinishNumber looks for the Animator, and is drawn over the points.
        SceneObject& done = WorldPicture(&shape, "Done", "cctv/digit_" + std::to_string(d), {0, 0, -0.05f}, 1);
        auto& doneLook = *done.GetComponent<SpriteRenderer>();
        doneLook.sortingOrder = kPoint + 1;
        doneLook.color = {0.3f, 0.76f, 0.42f, 0};
        auto& fade = done.AddComponent<Animator>();
        fade.AddState("New State");
        // FinishNumber hides the shape one second after it plays this state, so the 0.6 second
        // fade has time to end. A clip longer than a second would be cut off.
        AnimationClip fadeIn("FadeIn", 0.6f);
        fadeIn.AddAlphaKey("", 0, 0).AddAlphaKey("", 0.6f, 1).AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.3f, {1.08f, 1.08f, 1});
        fadeIn.AddScaleKey("", 0.6f, {1, 1, 1});
        fade.AddState("FadeIn", std::move(fadeIn));
        const auto& points = kDigitPoints[d];
        for (size_t i = 0; i < points.size(); ++i) {
            // Points have to be children of the shape: a touched point finds its CCTV_Number
            // through its parents, and its position is measured from the middle of the digit's
            // picture.
            SceneObject& point = WorldPicture(&shape, "Point " + std::to_string(i + 1), "cctv/touch_point", FromPicture(points[i]), 0.6f);
            point.GetComponent<SpriteRenderer>()->sortingOrder = kPoint;
            // Forgiving: a finger a little off the dots still passes them.
            point.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.8f, .isTrigger = true});
            auto& col = point.AddComponent<CCTV_Collider>();
            col.isFirst = i == 0;
            col.isLast = i + 1 == points.size();
            // This list is what remains to be passed. A point missing from it could be touched
            // without counting towards the end of the digit.
            number.colliders.emplace_back(col);
        }
        level.PossibleNumbers.emplace_back(shape);
    }
}

// A camera view: the place, its monitor frame, and three spots where people may stand.
void Views(LevelManager_CCTV& level, SceneObject& views) {
    // Eight looks are dealt in turn over the 15 places, so the first seven appear twice and the
    // last once. Person 9 gets look 8 % 8 = 0, the same as Person 1.
    const char* people[] = {"cctv/person_1", "cctv/person_2", "cctv/person_3", "cctv/person_4",
                            "cctv/person_5", "cctv/person_6", "cctv/dog_grey", "cctv/cat"};
    // Addresses of the level's five separate fields, so the loop can fill each one by its index.
    Ref<SceneObject>* cameras[] = {&level.Camera1, &level.Camera2, &level.Camera3, &level.Camera4, &level.Camera5};
    int who = 0;
    for (int v = 0; v < 5; ++v) {
        // Only the first view starts on, matching the slider's lowest value; from then on the
        // level's Update picks the view.
        SceneObject& view = WorldPicture(&views, "Camera" + std::to_string(v + 1), "cctv/view_" + std::to_string(v + 1), {}, 0.95f, v == 0);
        view.GetComponent<SpriteRenderer>()->sortingOrder = kView;
        WorldPicture(&view, "Monitor", "cctv/monitor", {}, 1).GetComponent<SpriteRenderer>()->sortingOrder = kFrame;
        for (int s = 0; s < 3; ++s) {
            // Three places 3.8 units apart, shifted by the view's parity so that neighbouring
            // views do not line up: -4.2, -0.4 and 3.4 in the first view, -3.2, 0.6 and 4.4 in the
            // second.
            const float x = -3.8f + 3.8f * static_cast<float>(s) + (v % 2 ? 0.6f : -0.4f);
            // Holds the touch area and clips but no picture of its own. RandomiseCharacters swaps
            // the sprite on the child and decides who is shown, so everyone starts hidden.
            SceneObject& person = WorldPicture(&view, "Person " + std::to_string(v * 3 + s + 1), {}, {x, -0.7f, 0}, 1, false);
            // The pulses swell the picture, so the person's own scale (the dog's 0.75) stays.
            WorldPicture(&person, "Look", people[who++ % 8]).GetComponent<SpriteRenderer>()->sortingOrder = kPerson;
            person.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {2.2f, 3.2f}, .isTrigger = true});
            // CCTV_Objective plays both clips by name: CCTVPulse2 while the character waits to be
            // found, CCTVPulse after the tap. The length of CCTVPulse also sets how long the level
            // waits before it completes.
            Clips::Add(person, SceneKit::Pulse("CCTVPulse", 1.2f, 1.35f, false, "Look"));
            Clips::Add(person, SceneKit::Pulse("CCTVPulse2", 1.0f, 1.1f, true, "Look"));
            level.PossibleCharacters.emplace_back(person);
        }
        *cameras[v] = view;
    }
}

void CameraSlider(LevelManager_CCTV& level, SceneObject& canvas) {
    SceneObject& track = Element(canvas, "CameraSlider", "ui/slider_track", true, {0, -450}, {880, 48});
    auto& slider = track.AddComponent<Slider>();
    slider.minValue = 0;
    // Five cameras on a range of 0 to 4: ViewFor drops the fraction, so the fifth view needs the
    // full value. A different number of cameras means changing both places.
    slider.maxValue = 4;
    SceneObject& area = CreateUIObject("Handle Slide Area", track);
    area.GetComponent<RectTransform>()->Stretch();
    SceneObject& knob = Element(area, "CameraKnob", "ui/slider_knob", true, {}, {130, 130});
    knob.GetComponent<RectTransform>()->anchorMin = knob.GetComponent<RectTransform>()->anchorMax = {0, 0.5f};
    slider.handleRect = *knob.GetComponent<RectTransform>();
    // Each camera's mark stands over the part of the bar that shows it: a whole step for the
    // first four, the very end for the fifth.
    const float marks[] = {0.5f, 1.5f, 2.5f, 3.5f, 4};
    // The bar is 880 pixels wide, or 220 a step, measured from its left end at -440. Mark 3 stands
    // at -440 + 220 * 2.5 = 110. Mark 5 would stand at 440 and is moved 20 further right, to 460.
    for (int n = 1; n <= 5; ++n)
        Element(track, "Mark " + std::to_string(n), "cctv/camera_mark_" + std::to_string(n), true,
                {-440.0f + 220.0f * marks[n - 1] - (n == 5 ? -20.0f : 0), 100}, {105, 105})
            .GetComponent<Image>()
            ->raycastTarget = false;
    level.Slider = slider;
}

// Built hidden; SwapParts shows it for three seconds between tracing and searching.
void Announcement(LevelManager_CCTV& level, SceneObject& canvas) {
    SceneObject& missing = Element(canvas, "MissingCharacter", {}, false, {}, {1920, 1080});
    Element(missing, "Dim", {}, true, {}, {1920, 1080});
    // Colours the panel's first child, so the Dim element has to be added before the poster and
    // the dog.
    Widgets::SetColor(&missing.transform.GetChild(0).sceneObject(), Color{0.14f, 0.19f, 0.37f, 0.7f});
    Element(missing, "Poster", "cctv/poster", true, {0, -40});
    Element(missing, "PosterDog", "cctv/missing_dog", true, {0, 20}, {400, 500});
    SceneKit::Caption(missing, "MissingText", "Oh no, a dog is missing! Can you find it on the cameras?", "cctv_missing", {0, -120})
        .SetActive(true);
    level.MissingCharacter = missing;
}

// Builds the demonstration that TutorialProcess steps through. The section and the pieces it
// reveals start hidden, because that routine decides when each one appears.
void Tutorial(LevelManager_CCTV& level) {
    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 6);
    SceneObject& section = Element(canvas, "TutorialSection", {}, false, {}, {1920, 1080});
    Element(section, "Dim", {}, true, {}, {1920, 1080});
    Widgets::SetColor(&section.transform.GetChild(0).sceneObject(), Color{0.14f, 0.19f, 0.37f, 0.85f});
    level.TutorialSection = section;
    // Below the captions, so the whole digit and its start dot are seen being traced.
    constexpr Vector2 kNumberAt{0, -180};
    constexpr float kNumberScale = 0.85f;
    // The digit is 340 x 476 pixels after scaling. The hand's path below uses the same scale and
    // position, so the two stay together if either constant changes.
    SceneObject& number = Element(section, "Number", "cctv/digit_2", false, kNumberAt, Vector2{400, 560} * kNumberScale);
    level.Number = number;
    SceneObject& screen = Element(section, "SecondScreen", {}, false, {0, -40}, {1000, 700});
    Element(screen, "View", "cctv/view_2", true, {}, {960, 560});
    Element(screen, "Dog", "cctv/missing_dog", true, {120, -90}, {200, 250});
    Element(screen, "Slider", "ui/slider_track", true, {0, -330}, {700, 48});
    level.SecondScreen = screen;
    // The hand traces the demonstration digit, then slides the bar and taps the dog.
    SceneObject& hand = Element(section, "TutorialHand", "ui/hint_hand", false, {}, {170, 170});
    AnimationClip show("TutorialHandLvl6", 14.5f);
    // Hand positions on the canvas, moved 40 right and 70 down so that the fingertip meets the
    // dot. The first dot of digit 2, (72, 167), gives x = -108.8 + 40 = -68.8 and y = 96.05 - 180
    // - 70 = -153.95.
    std::vector<Vector2> trace;
    // The fingertip is up and left of the hand picture's middle.
    for (Vector2 p : kDigitPoints[2])
        trace.push_back({(p.x - 200) * kNumberScale + kNumberAt.x + 40, (280 - p.y) * kNumberScale + kNumberAt.y - 70});
    // The 13 dots are 0.45 seconds apart, from 1.0 to 6.4 seconds, which leaves time before the
    // next key at 8.0. A digit with more than 16 dots would run into that key.
    for (size_t i = 0; i < trace.size(); ++i) show.AddPositionKey("", 1.0f + 0.45f * static_cast<float>(i), {trace[i].x, trace[i].y, 0});
    // The hand goes to the left of the bar, along it, then to the dog. Without the fingertip
    // shift, (160, -160) points at (120, -90), which lies on the dog centred at (120, -130).
    show.AddPositionKey("", 8.0f, {-300, -400, 0}).AddPositionKey("", 10.5f, {300, -400, 0}).AddPositionKey("", 12.5f, {160, -160, 0});
    show.AddScaleKey("", 13.0f, {1, 1, 1}).AddScaleKey("", 13.4f, {0.8f, 0.8f, 1}).AddScaleKey("", 14.0f, {1, 1, 1});
    Clips::Add(hand, std::move(show), true);
    // No code plays this clip by name, so this flag is what sets the hand moving.
    hand.GetComponent<ClipPlayer>()->playAutomatically = true;
    level.TutorialHand = hand;
    level.TutText1 = SceneKit::Caption(section, "TutText1", "Trace the number with your finger to unlock the cameras!", "cctv_trace");
    level.TutText2 = SceneKit::Caption(section, "TutText2", "Follow the dots with your finger, from the green dot.");
    level.TutText3 = SceneKit::Caption(section, "TutText3", "Slide the bar to look through the cameras. Tap the missing dog!");
    level.TutorialPopup = SceneKit::TutorialPopupPanel(section, level.slot, {0, 150}, SceneKit::kBottom);
    level.Line1 = SceneKit::Voice("cctv_tut_1");
    level.Line2 = SceneKit::Voice("cctv_tut_2");
}
}  // namespace

// BeginLevel has to come first, since every helper writes into the level it returns. The hud must
// exist before Pad, which puts the trail and the code display on it.
void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_CCTV>(ActivityId::Cctv);
    level.OverallTime = 120;
    level.CorrectNumber = SynthSound("blip");
    level.FoundDog = SceneKit::Voice("cctv_found");
    level.ObjectiveSprite = SceneKit::Art("cctv/missing_dog");
    WorldPicture(nullptr, "Background", "cctv/background", {}, 10.0f / 10.8f).GetComponent<SpriteRenderer>()->sortingOrder = kBack;

    SceneObject& hud = SceneKit::UICanvas("CctvCanvas", 1);
    Pad(level, hud);
    SceneObject& trace =
        SceneKit::Caption(hud, "TraceText", "Trace the number with your finger to unlock the cameras!", "cctv_trace", {0, -205});
    // The tutorial says these words itself, over its own screen.
    trace.SetActive(!level.TutorialDue());
    level.Part1.emplace_back(trace);

    // The views and the search canvas are both created off; SwapParts turns them on together
    // through Part2.
    SceneObject& views = WorldPicture(nullptr, "CameraViews", {}, {0, 0.5f, 0}, 1, false);
    Views(level, views);
    SceneObject& search = SceneKit::UICanvas("SearchCanvas", 2, false);
    CameraSlider(level, search);
    // Said as the search starts, then out of the way of the views.
    SceneObject& hint = SceneKit::Caption(search, "SearchText", "Slide the bar, then tap the missing dog!", "cctv_search", {0, -205});
    // Switches the caption off after 4.5 seconds. Its canvas is off until the search starts, so
    // the words are not used up during tracing.
    AnimationClip away("Away", 4.5f);
    away.AddActiveKey("", 0, true).AddActiveKey("", 4.5f, false);
    Clips::Add(hint, std::move(away), true);
    hint.GetComponent<ClipPlayer>()->playAutomatically = true;
    hint.SetActive(true);
    level.Part2 = {views, search};
    // Only the slider's canvas is destroyed on completion. The views are left out so that the
    // found dog stays in sight.
    level.Part2Ending = {search};
    level.InGameUI1 = refs.BaseUI;
    // SwapParts hides this canvas for the announcement and then shows it again. The tracing pieces
    // on it do not return, because each was switched off on its own through Part1.
    level.InGameUI2 = hud;
    level.thisTimer = SceneObject::Find("TimerBar");

    SceneObject& announce = SceneKit::UICanvas("AnnouncementCanvas", 4);
    Announcement(level, announce);
    Tutorial(level);
}
}  // namespace CctvScene
