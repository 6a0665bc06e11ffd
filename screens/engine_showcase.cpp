#include "screens/engine_showcase.h"

#include <cmath>

#include "content/synth.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/voice_lines.h"

namespace {
// Turns its object at a steady rate, so motion and clipping can be seen.
class Spin : public Component {
public:
    float degreesPerSecond = 45;
    void Update() override { transform().localRotation += degreesPerSecond * Time::deltaTime; }
};

// Bobs its object up and down about where it started.
class Bob : public Component {
public:
    float height = 0.2f;
    void Start() override { base = transform().localPosition; }
    void Update() override { transform().localPosition = base + Vector3{0, height * std::sin(Time::time() * 3), 0}; }

private:
    Vector3 base;
};

// Greets with a voice line, then sounds the siren once the greeting is over.
class ShowcaseSounds : public Component {
public:
    void Start() override {
        voice = &sceneObject().AddComponent<AudioSource>(AudioSource::Def{.clip = VoiceLines::Load("showcase_hello")});
        effects = &sceneObject().AddComponent<AudioSource>(AudioSource::Def{.volume = 0.7f});
        voice->Play();
        StartRoutine(SirenAfterGreeting());
    }

private:
    Routine SirenAfterGreeting() {
        co_await WaitSeconds{voice->clip ? voice->clip->Length() + 0.3f : 0.5f};
        effects->PlayOneShot(SynthSound("siren"));
    }
    AudioSource* voice = nullptr;
    AudioSource* effects = nullptr;
};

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
        auto& d = Sprite2D("Disc " + std::to_string(i + 1), "showcase/disc", {-6.6f + 0.8f * static_cast<float>(i), 1.6f - 0.5f * static_cast<float>(i)});
        d.color = colours[i];
        d.sortingOrder = 3 - i;
    }

    // Sliced: one small panel drawn at two sizes with the same corners.
    auto panel = std::make_shared<Sprite>(*Sprite::Load("showcase/panel"));
    panel->borderLeft = panel->borderRight = panel->borderTop = panel->borderBottom = 44;
    for (auto [name, at, size] : {std::tuple{"Panel Wide", Vector3{-1.4f, 2.6f, 0}, Vector2{3.6f, 1.2f}},
                                  std::tuple{"Panel Tall", Vector3{1.3f, 1.9f, 0}, Vector2{1.3f, 2.6f}}}) {
        auto& p = Sprite2D(name, "showcase/panel", at);
        p.sprite = panel;
        p.drawMode = SpriteDrawMode::Sliced;
        p.size = size;
        p.sortingOrder = -1;
    }
    auto& badge = Sprite2D("Badge", "showcase/badge", {-1.4f, 2.6f});
    badge.sceneObject().AddComponent<Spin>().degreesPerSecond = 30;
    badge.sceneObject().AddComponent<Bob>();

    // A line with a colour gradient and a taper.
    auto& lineObj = SceneObject::Create("Gradient Line");
    auto& line = lineObj.AddComponent<LineRenderer>();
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
    window.AddComponent<SpriteMask>().size = {2.6f, 2.2f};
    auto& frame = Sprite2D("Mask Frame", "showcase/panel", {0, 0}, &window.transform);
    frame.sprite = panel;
    frame.drawMode = SpriteDrawMode::Sliced;
    frame.size = {3.0f, 2.6f};
    frame.sortingOrder = -2;
    auto& stripes = Sprite2D("Masked Stripes", "showcase/stripes", {0, 0}, &window.transform);
    stripes.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    stripes.sceneObject().transform.localScale = {1.2f, 1.2f, 1};
    stripes.sceneObject().AddComponent<Spin>().degreesPerSecond = -40;

    // A missing picture shows as a magenta placeholder of its size, without stopping the scene.
    Sprite2D("Missing Art", "showcase/not_drawn_yet", {6.9f, -2.6f}).sceneObject().transform.localScale = {0.6f, 0.6f, 1};
}
}  // namespace

void RegisterEngineShowcase() { SceneCatalogue::Register("EngineShowcase", BuildWorld); }
