/*
 * Builds a demonstration scene that exercises the engine's drawing, interface, sound and touch
 * features side by side. BuildWorld makes the camera, sounds and sprites, and BuildInterface lays
 * a canvas of controls over them. The small components at the top give the objects their
 * behaviour: some move or fill by the clock each frame, others answer taps and drags. The two
 * halves meet at the slider, which finds a car of the world by name and tints it. The creation
 * helpers return references so that callers can adjust what they have just made.
 */
#include "screens/engine_showcase.h"

#include <cmath>

#include "content/synth.h"
#include "core/draggable.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/texture2d.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/voice_lines.h"

namespace {
// Turns its object at a steady rate, so motion and clipping can be seen.
class Spin : public Component {
public:
    float degreesPerSecond = 45;
    // Scaling by the frame time keeps the speed the same at any frame rate. A negative rate turns
    // the other way, as the masked stripes do with -40.
    void Update() override { transform().localRotation += degreesPerSecond * Time::deltaTime; }
};

// Bobs its object up and down about where it started.
class Bob : public Component {
public:
    float height = 0.2f;
    // The position at Start is the middle of the movement, so place the object before then. Later
    // changes to its position are overwritten each frame.
    void Start() override { base = transform().localPosition; }
    // The sine runs through a full turn in 2π / 3, about 2.1 seconds, and carries the object 0.2
    // units to either side of its base.
    void Update() override { transform().localPosition = base + Vector3{0, height * std::sin(Time::time() * 3), 0}; }

private:
    Vector3 base;
};

// Greets with a voice line, then sounds the siren once the greeting is over.
class ShowcaseSounds : public Component {
public:
    void Start() override {
        voice = &sceneObject().AddComponent<AudioSource>(AudioSource::Def{.clip = VoiceLines::Load("showcase_hello")});
        // A second source for the siren, so its volume of 0.7 leaves the voice alone.
        effects = &sceneObject().AddComponent<AudioSource>(AudioSource::Def{.volume = 0.7f});
        voice->Play();
        StartRoutine(SirenAfterGreeting());
    }

private:
    Routine SirenAfterGreeting() {
        // Waits the greeting's length plus a pause of 0.3 seconds. If there is no clip, it waits
        // half a second and the siren still sounds.
        co_await WaitSeconds{voice->clip ? voice->clip->Length() + 0.3f : 0.5f};
        effects->PlayOneShot(SynthSound("siren"));
    }
    AudioSource* voice = nullptr;
    AudioSource* effects = nullptr;
};

// Sweeps an image's fill amount from empty to full and back.
class FillSweep : public Component {
public:
    float speed = 0.6f;
    float phase = 0;
    void Update() override {
        // Maps the sine's -1 to 1 onto a fill of 0 to 1. At speed 0.6 a sweep there and back takes
        // 1 / 0.6, about 1.67 seconds. The phase is in seconds, so 0.3 puts a bar 0.3 * 0.6 = 0.18
        // of a cycle ahead.
        if (auto* img = GetComponent<Image>()) img->SetFillAmount(0.5f + 0.5f * std::sin((Time::time() + phase) * speed * 2 * kPi));
    }
};

// Counts the button's taps on its label, with a pop for each.
class TapCounter : public Component {
public:
    Ref<Text> label;
    int taps = 0;
    // The count goes up even when the label is gone. The pop needs an AudioSource on the same
    // object as this component.
    void Tapped() {
        ++taps;
        if (label) label->text = Format("Taps: {}", taps);
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(SynthSound("pop"));
    }
};

// An interface element the finger can pick up and move.
class DragAround : public Component {
public:
    void OnTouchDown() override {
        // Keeps the distance from the element's position to the finger, so it does not jump to
        // centre itself under the touch. Pressed at (-140, 80) while at (-150, 70), grab is (10,
        // 10); a finger moved to (0, 0) then puts the element at (-10, -10).
        grab = Canvas::ScreenToCanvas(Input::PointerPosition()) - GetComponent<RectTransform>()->anchoredPosition;
    }
    void OnTouchDrag() override {
        GetComponent<RectTransform>()->anchoredPosition = Canvas::ScreenToCanvas(Input::PointerPosition()) - grab;
    }

private:
    Vector2 grab;
};

// The art's nine-slice borders (assets/art/README.md) on a copy of the loaded sprite.
SpritePtr Bordered(const std::string& art, float border) {
    // The borders go on the copy, so other images using the same loaded sprite keep theirs. The
    // load is dereferenced at once and therefore has to yield a sprite.
    auto s = std::make_shared<Sprite>(*Sprite::Load(art));
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = border;
    return s;
}

SceneObject& UIImage(const std::string& name, SceneObject& parent, const std::string& art, Vector2 size, Vector2 at) {
    auto& o = CreateUIObject(name, parent, size, at);
    o.AddComponent<Image>().sprite = Sprite::Load(art);
    return o;
}

Text& UIText(const std::string& name, SceneObject& parent, const std::string& words, int fontSize, Vector2 size, Vector2 at) {
    auto& o = CreateUIObject(name, parent, size, at);
    auto& t = o.AddComponent<Text>();
    t.text = words;
    t.fontSize = fontSize;
    t.outline = true;
    t.outlineColor = {0.17f, 0.18f, 0.26f, 1};
    return t;
}

// A small picture made in code, as a downloaded advert picture would arrive.
std::shared_ptr<Texture2D> Swatch() {
    auto t = std::make_shared<Texture2D>();
    t->width = t->height = 64;
    t->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Four bytes a pixel, row after row: pixel x 1, y 2 starts at byte (2 * 64 + 1) * 4 =
            // 516.
            uint8_t* p = &t->rgba[static_cast<size_t>((y * 64 + x) * 4)];
            // Squares of 16 pixels make a four by four board. Pixel (0, 0) gives 0 + 0, even, a
            // plain square; (16, 0) gives 1 + 0, odd, a shaded one.
            bool check = ((x / 16) + (y / 16)) % 2 == 0;
            // The shading stays within a byte: x and y reach 63, so red ends at 47 + 126 = 173 and
            // green at 111 + 63 = 174.
            p[0] = static_cast<uint8_t>(check ? 255 : 47 + x * 2);
            p[1] = static_cast<uint8_t>(check ? 212 : 111 + y);
            p[2] = static_cast<uint8_t>(check ? 59 : 222);
            p[3] = 255;
        }
    return t;
}

void BuildInterface() {
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();

    UIText("Title", canvas, "Kestrel Police engine showcase", 60, {1400, 90}, {0, 480});

    // The bottom bar: a button, fill amounts, a slider.
    auto& bar = UIImage("Control Bar", canvas, "ui/panel", {1840, 160}, {0, -450});
    bar.GetComponent<Image>()->type = ImageType::Sliced;
    bar.GetComponent<Image>()->sprite = Bordered("ui/panel", 64);

    auto& button = UIImage("Pop Button", bar, "ui/button_play", {150, 150}, {-800, 0});
    auto& counter = button.AddComponent<TapCounter>();
    Text& label = UIText("Tap Count", bar, "Tap me!", 40, {260, 60}, {-590, 0});
    label.color = {0.17f, 0.18f, 0.26f, 1};
    label.outlineColor = Color::White();
    counter.label = label;
    // On the button itself, because the tap counter looks for its source on its own object.
    button.AddComponent<AudioSource>();
    // The listener outlives this function, so it holds a Ref and checks it rather than keeping the
    // local reference.
    button.AddComponent<Button>().onClick.AddListener([c = Ref<TapCounter>(counter)] {
        if (c) c->Tapped();
    });

    auto& timerBack = UIImage("Timer Back", bar, "ui/timer_bar_back", {560, 50}, {-140, 0});
    timerBack.GetComponent<Image>()->type = ImageType::Sliced;
    timerBack.GetComponent<Image>()->sprite = Bordered("ui/timer_bar_back", 32);
    // Smaller than its backing of 560 by 50, which leaves a rim of 6 units at the ends and 5 above
    // and below.
    auto& fill = UIImage("Timer Fill", bar, "ui/timer_bar_fill", {548, 40}, {-140, 0});
    auto* fillImage = fill.GetComponent<Image>();
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fill.AddComponent<FillSweep>();

    struct StarFill {
        const char* name;
        FillMethod method;
        float x;
        float phase;
    };
    for (auto f : {StarFill{"Star Vertical", FillMethod::Vertical, 250, 0.3f}, StarFill{"Star Radial", FillMethod::Radial360, 400, 0.6f}}) {
        // The empty star is created first at the same place, so that the filling one is drawn over
        // it and the unfilled part shows the outline beneath.
        UIImage(std::string(f.name) + " Empty", bar, "ui/star_empty", {130, 130}, {f.x, 0});
        auto& star = UIImage(f.name, bar, "ui/star", {130, 130}, {f.x, 0});
        auto* img = star.GetComponent<Image>();
        img->type = ImageType::Filled;
        img->fillMethod = f.method;
        // The origin has to suit the method: the radial star fills round from the top, the
        // vertical one rises from the bottom.
        img->fillOrigin = f.method == FillMethod::Radial360 ? FillOrigin::RadialTop : FillOrigin::Bottom;
        star.AddComponent<FillSweep>().phase = f.phase;
    }

    auto& sliderObj = UIImage("Tint Slider", bar, "ui/slider_track", {420, 40}, {690, 0});
    sliderObj.GetComponent<Image>()->type = ImageType::Sliced;
    sliderObj.GetComponent<Image>()->sprite = Bordered("ui/slider_track", 24);
    auto& slider = sliderObj.AddComponent<Slider>();
    auto& area = CreateUIObject("Handle Slide Area", sliderObj);
    area.GetComponent<RectTransform>()->Stretch();
    auto& knob = UIImage("Handle", area, "ui/slider_knob", {90, 90}, {});
    // Both anchors are the same point, halfway up the area's left edge, so the knob keeps its 90
    // by 90 size instead of stretching with the area.
    knob.GetComponent<RectTransform>()->anchorMin = {0, 0.5f};
    knob.GetComponent<RectTransform>()->anchorMax = {0, 0.5f};
    slider.handleRect = *knob.GetComponent<RectTransform>();
    // The slider tints the second car from white to pink.
    slider.onValueChanged.AddListener([](float v) {
        // Looked up by name at each change, so a missing car is simply skipped. At 0.6 the tint is
        // green 1 - 0.55 * 0.6 = 0.67 and blue 1 - 0.4 * 0.6 = 0.76, with red staying at 1.
        if (auto* car = SceneObject::Find("Car Tinted"))
            if (auto* sr = car->GetComponent<SpriteRenderer>()) sr->color = Color::Lerp(Color::White(), {1, 0.45f, 0.6f, 1}, v);
    });
    slider.SetValue(0.6f);

    // A raw picture and a draggable badge.
    auto& frame = UIImage("Swatch Frame", canvas, "ui/panel", {170, 170}, {-820, 380});
    frame.GetComponent<Image>()->type = ImageType::Sliced;
    frame.GetComponent<Image>()->sprite = Bordered("ui/panel", 64);
    auto& raw = CreateUIObject("Swatch", frame, {120, 120});
    raw.AddComponent<RawImage>().texture = Swatch();
    auto& drag = UIImage("Drag Me", canvas, "vehicles/police_car", {220, 130}, {-150, 70});
    drag.GetComponent<Image>()->preserveAspect = true;
    drag.AddComponent<DragAround>();
    // A child of the badge, so the hint travels with it.
    UIText("Drag Hint", drag, "Drag me", 32, {240, 50}, {0, -75});
}

SpriteRenderer& Sprite2D(const std::string& name, const std::string& art, Vector3 at, Transform* parent = nullptr) {
    auto& o = SceneObject::Create(name, parent);
    o.transform.localPosition = at;
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Load(art);
    return r;
}

void BuildWorld() {
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    SceneObject::Create("Showcase Sounds").AddComponent<ShowcaseSounds>();

    auto& back = Sprite2D("Backdrop", "showcase/backdrop", {0, 0, 10});
    back.sortingLayerName = "Background";
    back.sceneObject().transform.localScale = {0.926f, 0.926f, 1};  // 1920 art pixels across 17.78 units

    // Tint and flips: the same car four times.
    Sprite2D("Car", "showcase/car", {-6.2f, -2.6f});
    Sprite2D("Car Tinted", "showcase/car", {-3.0f, -2.6f}).color = {1, 0.55f, 0.55f, 1};
    Sprite2D("Car FlipX", "showcase/car", {0.2f, -2.6f}).flipX = true;
    auto& ghost = Sprite2D("Car Faded FlipY", "showcase/car", {3.4f, -2.6f});
    ghost.flipY = true;
    ghost.color = {1, 1, 1, 0.5f};

    // Sorting: created back to front in reverse, ordered by sortingOrder.
    Color colours[] = {{1, 0.35f, 0.37f, 1}, {1, 0.82f, 0.25f, 1}, {0.36f, 0.79f, 0.42f, 1}};
    for (int i = 0; i < 3; ++i) {
        auto& d = Sprite2D("Disc " + std::to_string(i + 1), "showcase/disc",
                           {-6.6f + 0.8f * static_cast<float>(i), 1.6f - 0.5f * static_cast<float>(i)});
        d.color = colours[i];
        // The first disc gets order 3 and the last gets 1, so the first made lies on top where
        // they overlap, which creation order alone would not give.
        d.sortingOrder = 3 - i;
    }

    // Sliced: one small panel drawn at two sizes with the same corners.
    auto panel = std::make_shared<Sprite>(*Sprite::Load("showcase/panel"));
    panel->borderLeft = panel->borderRight = panel->borderTop = panel->borderBottom = 44;
    for (auto [name, at, size] : {std::tuple{"Panel Wide", Vector3{-1.4f, 2.6f, 0}, Vector2{3.6f, 1.2f}},
                                  std::tuple{"Panel Tall", Vector3{1.3f, 1.9f, 0}, Vector2{1.3f, 2.6f}}}) {
        auto& p = Sprite2D(name, "showcase/panel", at);
        // Both panels and the mask's frame below share this one bordered sprite; a change to its
        // borders shows in all three.
        p.sprite = panel;
        p.drawMode = SpriteDrawMode::Sliced;
        p.size = size;
        // Behind the badge, which is placed at the same point as the wide panel.
        p.sortingOrder = -1;
    }
    auto& badge = Sprite2D("Badge", "showcase/badge", {-1.4f, 2.6f});
    badge.sceneObject().AddComponent<Spin>().degreesPerSecond = 30;
    // Spin writes the rotation and Bob the position, so the two can share an object without
    // undoing each other.
    badge.sceneObject().AddComponent<Bob>();

    // A line with a colour gradient and a taper.
    auto& lineObj = SceneObject::Create("Gradient Line");
    auto& line = lineObj.AddComponent<LineRenderer>();
    // The bound is inclusive: 41 points make 40 segments of 0.375 units, running from x -7.5 to
    // exactly 7.5.
    for (int i = 0; i <= 40; ++i) {
        float x = -7.5f + 15 * static_cast<float>(i) / 40;
        line.points.push_back({x, -0.6f + 0.45f * std::sin(x * 1.3f), 0});
    }
    line.startWidth = 0.08f;
    line.endWidth = 0.3f;
    line.startColor = {0.18f, 0.44f, 0.84f, 1};
    line.endColor = {1, 0.35f, 0.37f, 1};
    line.sortingOrder = 5;

    // A mask: the spinning stripes show only inside the window frame.
    auto& window = SceneObject::Create("Mask Window");
    window.transform.localPosition = {5.2f, 1.9f, 0};
    // The frame is 3.0 by 2.6, so a rim of 0.2 units remains visible around the masked stripes on
    // every side.
    window.AddComponent<SpriteMask>().size = {2.6f, 2.2f};
    auto& frame = Sprite2D("Mask Frame", "showcase/panel", {0, 0}, &window.transform);
    frame.sprite = panel;
    frame.drawMode = SpriteDrawMode::Sliced;
    frame.size = {3.0f, 2.6f};
    // Lower than the stripes, which would otherwise risk being hidden by the panel.
    frame.sortingOrder = -2;
    auto& stripes = Sprite2D("Masked Stripes", "showcase/stripes", {0, 0}, &window.transform);
    stripes.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    stripes.sceneObject().transform.localScale = {1.2f, 1.2f, 1};
    stripes.sceneObject().AddComponent<Spin>().degreesPerSecond = -40;

    // A badge on a touch area, to drag around the world.
    auto& token = Sprite2D("Drag Badge", "ui/star", {-3.4f, 0.9f});
    // Above the line's 5 and the discs' 3, so the badge stays in front wherever it is dragged
    // among them.
    token.sortingOrder = 10;
    token.sceneObject().transform.localScale = {0.7f, 0.7f, 1};
    token.sceneObject().AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.8f});
    // Anywhere it is let go it stays: no targets, no way home.
    token.sceneObject().AddComponent<Draggable>().returnOnMiss = false;

    // A missing picture shows as a magenta placeholder of its size, without stopping the scene.
    Sprite2D("Missing Art", "showcase/not_drawn_yet", {6.9f, -2.6f}).sceneObject().transform.localScale = {0.6f, 0.6f, 1};
}
}  // namespace

void EngineShowcase::Build() {
    // The world comes first so that "Car Tinted" already exists when the interface sets up the
    // slider that looks for it.
    BuildWorld();
    BuildInterface();
}
