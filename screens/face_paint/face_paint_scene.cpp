/*
 * Assembles the face painting screen in code: canvases, painting area, pots, brush slider, clear
 * and home buttons, and the greeting. PaintArea creates the Facepaint_Creator that the other
 * controls act on, so it is built before them. A touch on the area starts a line through
 * NewLineOnTouch, and the creator then follows the finger by itself. Pots and slider change the
 * creator's current colour and brush size, which the next line takes up. Callbacks hold a Ref and
 * test it before use.
 */
#include "screens/face_paint/face_paint_scene.h"

#include <string>

#include "core/back_key.h"
#include "core/scene_kit.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "screens/face_paint/colour_change.h"
#include "screens/face_paint/facepaint_creator.h"

using SceneKit::Element;

namespace FacePaintScene {
namespace {
// A touch on the painting area starts a new line there.
class NewLineOnTouch : public Component {
public:
    // Looks for the creator on its own object, so the two components must sit together, as
    // PaintArea places them. This just opens an empty line; the points come from the creator's
    // Update.
    void OnTouchDown() override {
        if (auto* creator = GetComponent<Facepaint_Creator>()) creator->CreateLine();
    }
};

// The screen's greeting: the spoken instruction and a hand over the face until the first line.
class FacePaintIntro : public Component {
public:
    Ref<SceneObject> hand, caption;
    Ref<Facepaint_Creator> creator;

    // The caption goes by time, while the hand waits in Update for the first line, so a child who
    // has not started yet keeps the hint.
    void Start() override { StartRoutine(HideCaption()); }
    void Update() override {
        // CreateLine sets thisLine, which ends the hint. Nothing here turns the hand on again, so
        // clearing the face later does not bring it back.
        if (hand && hand->activeSelf() && creator && creator->thisLine) hand->SetActive(false);
    }

private:
    Routine HideCaption() {
        co_await WaitSeconds{5};
        if (caption) caption->SetActive(false);
    }
};

// One row per paint pot: the button's name and picture, the two shades of its paint, and the
// creator's method that makes that paint current.
struct Pot {
    const char* name;
    const char* art;
    ColourGradient paint;
    void (Facepaint_Creator::*select)();
};
// Each paint turns between two shades of itself as the stroke runs.
const Pot kPots[] = {
    {"PaintRed", "face_paint/pot_red", {{0.91f, 0.29f, 0.37f, 1}, {0.98f, 0.45f, 0.55f, 1}}, &Facepaint_Creator::SetColourRed},
    {"PaintYellow", "face_paint/pot_yellow", {{1, 0.83f, 0.23f, 1}, {1, 0.93f, 0.5f, 1}}, &Facepaint_Creator::SetColourYellow},
    {"PaintGreen", "face_paint/pot_green", {{0.3f, 0.76f, 0.42f, 1}, {0.5f, 0.87f, 0.55f, 1}}, &Facepaint_Creator::SetColourGreen},
    {"PaintBlue", "face_paint/pot_blue", {{0.18f, 0.44f, 0.87f, 1}, {0.4f, 0.62f, 0.97f, 1}}, &Facepaint_Creator::SetColourBlue},
};
// The ends of the brush slider. The starting brush size of 0.3 lies between them, about a third of
// the way along.
constexpr float kSmallBrush = 0.12f, kBigBrush = 0.7f;  // world units

// Builds the face and, at the same place, the area that takes the touches and shows the paint. The
// returned creator is what the pots, the slider and the clear button are tied to.
Facepaint_Creator& PaintArea(SceneObject& canvas) {
    Element(canvas, "Face", "face_paint/face", true, {0, -40});
    SceneObject& area = Element(canvas, "PaintArea", {}, true, {0, -40}, {880, 940});
    auto& surface = area.AddComponent<RawImage>();
    auto& creator = area.AddComponent<Facepaint_Creator>();
    creator.surface = surface;
    // The recipe CreateLine uses for each stroke. CreateLine would add missing components itself,
    // but with LineDrawer's defaults, which leave the points unsimplified; here tidying is on,
    // with a finer tolerance than the default.
    creator.Line = Prefab{"Line", [](SceneObject& root) {
                              root.AddComponent<LineRenderer>();
                              auto& drawer = root.AddComponent<LineDrawer>();
                              drawer.simplifyLine = true;
                              drawer.simplifyTolerance = 0.01f;
                          }};
    area.AddComponent<NewLineOnTouch>();
    // The indices follow the order of kPots, so reordering that table means changing these four
    // lines too.
    creator.Red = kPots[0].paint;
    creator.Yellow = kPots[1].paint;
    creator.Green = kPots[2].paint;
    creator.Blue = kPots[3].paint;
    // Copies Red into the current colour, so it has to come after Red is filled in; before that
    // the paint would be white. It also matches the ring, which starts on the red pot.
    creator.SetColourRed();
    // Set before BrushSlider runs, since the slider takes its first position from this value.
    creator.brushSize = 0.3f;
    return creator;
}

void Pots(SceneObject& canvas, Facepaint_Creator& creator) {
    SceneObject& ring = Element(canvas, "SelectedRing", "face_paint/selected_ring", true, {-760, 250});
    // The ring lies at the same place as a pot, and must let the touch through to the button.
    ring.GetComponent<Image>()->raycastTarget = false;
    Ref<Facepaint_Creator> painter = creator;
    Ref<SceneObject> ringRef = ring;
    for (int i = 0; i < 4; ++i) {
        const Pot& pot = kPots[i];
        // Below the home button, clear of the bottom corner.
        const Vector2 at{-760, 250.0f - 190.0f * static_cast<float>(i)};
        SceneKit::ButtonElement(
            canvas, pot.name, pot.art,
            [painter, ringRef, at, select = pot.select] {
                if (painter) (painter.get()->*select)();
                if (ringRef) ringRef->GetComponent<RectTransform>()->anchoredPosition = at;
            },
            at);
    }
}

// The slider works directly in world units of brush width, so its value goes to the creator
// without conversion.
void BrushSlider(SceneObject& canvas, Facepaint_Creator& creator) {
    SceneObject& track = Element(canvas, "BrushSize", "ui/slider_track", true, {700, 40}, {300, 48});
    auto& slider = track.AddComponent<Slider>();
    slider.minValue = kSmallBrush;
    slider.maxValue = kBigBrush;
    SceneObject& area = CreateUIObject("Handle Slide Area", track);
    area.GetComponent<RectTransform>()->Stretch();
    SceneObject& knob = Element(area, "BrushKnob", "ui/slider_knob", true, {}, {130, 130});
    knob.GetComponent<RectTransform>()->anchorMin = knob.GetComponent<RectTransform>()->anchorMax = {0, 0.5f};
    slider.handleRect = *knob.GetComponent<RectTransform>();
    Element(canvas, "BrushSmall", "face_paint/brush_small", true, {540, 140}, {110, 110}).GetComponent<Image>()->raycastTarget = false;
    Element(canvas, "BrushBig", "face_paint/brush_big", true, {860, 140}, {110, 110}).GetComponent<Image>()->raycastTarget = false;
    Ref<Facepaint_Creator> painter = creator;
    Ref<Slider> sliderRef = slider;
    // The value handed to the listener is ignored, because UpdateSize reads it from the slider
    // itself.
    slider.onValueChanged.AddListener([painter, sliderRef](float) {
        if (painter && sliderRef) painter->UpdateSize(*sliderRef);
    });
    // Comes after the range is set, so the knob stands where the current brush size falls. The
    // brush already has this size, so there is nobody to notify.
    slider.SetValueWithoutNotify(creator.brushSize);
}

void Decorations(SceneObject& canvas) {
    SceneObject& decos = Element(canvas, "Decorations", {}, true, {}, {1920, 1080});
    auto& glow = decos.AddComponent<ColorChange>();
    glow.changeDuration = 1.2f;
    glow.allowedColours = {{1, 0.83f, 0.23f, 1}, {1, 0.56f, 0.69f, 1}, {0.56f, 0.77f, 1, 1}, {0.3f, 0.76f, 0.42f, 1}};
    const Vector2 spots[] = {{-560, 380}, {560, 380}, {-540, -380}, {540, -380}, {-600, 0}, {600, -60}};
    int n = 0;
    for (Vector2 at : spots) {
        SceneObject& star = Element(decos, "Star " + std::to_string(++n), "face_paint/deco_star", true, at, {90, 90});
        star.GetComponent<Image>()->raycastTarget = false;
        glow.sprites.emplace_back(*star.GetComponent<Image>());
    }
}
}  // namespace

// Three canvases keep the layers apart: the background at -10, the painting at 0, and home with
// the spoken instruction at 5.
void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneObject& back = SceneKit::UICanvas("BackgroundCanvas", -10);
    Element(back, "Background", "face_paint/background", true, {}, {1920, 1080}).GetComponent<Image>()->raycastTarget = false;

    SceneObject& canvas = SceneKit::UICanvas("FacePaintCanvas", 0);
    Decorations(canvas);
    // Pots, slider and clear button all need the creator, so the area comes first.
    Facepaint_Creator& creator = PaintArea(canvas);
    Pots(canvas, creator);
    BrushSlider(canvas, creator);
    Ref<Facepaint_Creator> painter = creator;
    SceneKit::ButtonElement(canvas, "ClearButton", "face_paint/button_clear",
                            [painter] {
                                if (painter) painter->ClearLines();
                            },
                            {700, -220}, {190, 190});

    // Home, top left as in every level, back to the map through the loading scene.
    SceneObject& ui = SceneKit::UICanvas("BaseUICanvas", 5);
    auto& manager = ui.AddComponent<UIManager>();
    ui.AddComponent<AudioSource>();
    manager.Sound = SceneKit::sounds.click;
    Ref<UIManager> home = manager;
    SceneKit::ButtonElement(ui, "HomeButton", "ui/button_home",
                            [home] {
                                if (home) home->ReturnHome();
                            },
                            {-840, 440});
    refs.BaseUI = ui;
    // Back goes home, as the home button does.
    ui.AddComponent<BackKey>().back = [home] {
        if (home) home->ReturnHome();
    };

    // Sits on the canvas rather than on the hand or the caption, since it switches both of those
    // off.
    auto& intro = canvas.AddComponent<FacePaintIntro>();
    intro.creator = creator;
    intro.caption = SceneKit::Caption(ui, "Instruction", "Pick a colour and paint the face with your finger!", "fp_intro");
    intro.caption->SetActive(true);
    // The finger paints through the words.
    for (auto* g : intro.caption->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
    SceneObject& hand = Element(canvas, "HintHand", "ui/hint_hand", true, {120, -120}, {170, 170});
    hand.GetComponent<Image>()->raycastTarget = false;
    auto& bob = hand.AddComponent<ClipPlayer>();
    AnimationClip stroke("Stroke", 1.6f, true);
    // The last key repeats the first, so the looping stroke returns to its start without a jump.
    stroke.AddPositionKey("", 0, {-120, -60, 0}).AddPositionKey("", 0.8f, {160, -20, 0}).AddPositionKey("", 1.6f, {-120, -60, 0});
    bob.AddClip(std::move(stroke));
    bob.playAutomatically = true;
    intro.hand = hand;
}
}  // namespace FacePaintScene
