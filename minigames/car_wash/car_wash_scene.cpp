/*
 * Puts the whole level together in code: pictures, colliders, clips, buttons, captions and the
 * pointing hand, handing the controller the pieces it steers through its fields. The controller
 * decides what is shown and when a step is done; the small components here follow its flags, a
 * tyre's state or the finger each frame and change the look or the words to match. Clips, animator
 * states and some objects are looked up by name from the other car wash sources, so those strings
 * have to agree on both sides. Car has to run before Interface, whose badge buttons take the
 * badges it made.
 */
#include "minigames/car_wash/car_wash_scene.h"

#include <string>

#include "content/synth.h"
#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/car_wash/cw_badge.h"
#include "minigames/car_wash/cw_pump.h"
#include "minigames/car_wash/cw_wash.h"
#include "minigames/car_wash/level_manager_car_wash.h"

using SceneKit::Element;
using SceneKit::WorldPicture;

namespace CarWashScene {
namespace {
// Soap spots and tyres are not children of the car. They add their offsets to this point once,
// when built, so moving the car later would leave them behind, while changing this value shifts
// them with it.
constexpr Vector3 kCar{0.8f, -0.4f, 0};
// Where the tyres sit, from the car's middle (its wheel arches).
constexpr Vector2 kTyreOffsets[] = {{-2.0f, -1.12f}, {2.17f, -1.12f}};
// The 13 dirty spots over the car's body, from its middle.
constexpr Vector2 kSpots[] = {{-3.1f, -0.35f}, {-2.1f, 0.05f}, {-1.1f, -0.45f}, {-0.1f, 0.1f}, {0.9f, -0.4f}, {1.9f, 0.05f},  {2.9f, -0.4f},
                              {3.4f, 0.35f},   {-3.2f, 0.45f}, {-1.2f, 0.85f},  {0.2f, 1.1f},  {1.2f, 0.75f}, {-0.5f, -1.05f}};
// Sorting orders, back to front.
enum Order { kBack = -20, kPuddle = -5, kTyre = 2, kCarBody = 4, kDirt = 5, kBadge = 6, kFoam = 7, kLights = 8, kTool = 12, kHand = 20 };

// The tool buttons' places in the interface, and the same places in the world for the hand.
constexpr Vector2 kSpongeButton{-790, 230}, kPumpButton{-790, 40}, kSirenButton{-790, -150};
constexpr Vector2 kLightsButton{790, 90}, kHornButton{790, -110}, kTickButton{790, 300};
// The canvas is 1080 units high and the camera ten, so 108 canvas units make one world unit: the
// sponge button at (-790, 230) lies at about (-7.31, 2.13).
Vector3 WorldOf(Vector2 canvas) { return {canvas.x / 108.0f, canvas.y / 108.0f, 0}; }

// The sponge rides under the finger while it is down.
class SpongeInHand : public Component {
public:
    // Where the sponge returns when the finger lifts; Tools takes it from the sponge's first
    // position.
    Vector3 rest;
    void Update() override {
        const Vector3 finger = Input::PointerWorldPosition();
        // The sponge is only a picture and has no collider: the soap spots react to the finger
        // themselves.
        transform().localPosition = Input::PointerHeld() ? Vector3{finger.x, finger.y, 0} : rest;
    }
};

// A tyre looks flat until it is pumped up, then bounces once.
class TyreLook : public Component {
public:
    SpritePtr flat, full;
    void Update() override {
        auto* tyre = GetComponent<CW_Tyre>();
        auto* look = GetComponent<SpriteRenderer>();
        if (!tyre || !look) return;
        SpritePtr want = tyre->isPumped ? full : flat;
        // Going on only when the picture changes gives one bounce; without this return the clip
        // would restart every frame once the tyre is full.
        if (look->sprite == want) return;
        look->sprite = want;
        if (tyre->isPumped) Clips::Play(&sceneObject(), "PumpedUp");
    }
};

// The car sparkles once it is clean.
class CarShine : public Component {
public:
    Ref<LevelManager_CarWash> level;
    Ref<SceneObject> sparkles;
    void Update() override {
        const bool clean = level && level->Stage1Completed;
        // Only the change from dirty to clean starts the sparkles. As shone follows the flag, a
        // splash from the puddle, which clears Stage1Completed, lets the next wash shine again.
        if (clean && !shone && sparkles) {
            // The group is built switched off and its own clip switches it off again at the end,
            // so it has to be on before the clip plays.
            sparkles->SetActive(true);
            Clips::Play(sparkles.get(), "Shine");
        }
        shone = clean;
    }

private:
    bool shone = false;
};

// Once the sirens are tested (the last of the three steps, which stays done) the sirens' caption
// asks for the tick instead, in words and aloud.
class TickCall : public Component {
public:
    Ref<LevelManager_CarWash> level;
    Ref<Text> words;
    Ref<SpokenLine> voice;
    std::string tickWords;
    AudioClipPtr tickLine;

    void Update() override {
        // Nothing is marked as called until the sirens are tested and the references are there, so
        // an early frame does not use up the one change.
        if (called || !level || !level->Stage3Completed || !words || !voice) return;
        called = true;
        words->text = tickWords;
        voice->line = tickLine;
        // Shown already, it is not shown again: say it now.
        if (voice->sceneObject().activeInHierarchy()) SceneKit::Say(*this, tickLine);
    }

private:
    bool called = false;
};

// Shared by the foam and the pumped tyre, which differ only in clip name and peak (1.25 and 1.2).
AnimationClip Appear(const char* name, float peak) { return SceneKit::Pulse(name, 0.35f, peak, false, "", 0.5f); }

void Background() {
    // The bay fills the camera's ten units of height.
    WorldPicture(nullptr, "Background", "car_wash/background", {}, 10.0f / 10.8f).GetComponent<SpriteRenderer>()->sortingOrder = kBack;
}

// Dirt, lights, sparkles and badges are children of the car, so their positions count from its
// middle. The three car pictures are swapped by the controller according to how many tyres are
// pumped.
void Car(LevelManager_CarWash& level) {
    SceneObject& car = WorldPicture(nullptr, "PlayerCar", "car_wash/car_flat", kCar);
    car.GetComponent<SpriteRenderer>()->sortingOrder = kCarBody;
    AnimationClip horn = SceneKit::Pulse("Sounding", 0.5f, 1.06f);
    Clips::Add(car, std::move(horn));
    level.PlayerCar = car;
    level.noPumped = SceneKit::Art("car_wash/car_flat");
    level.halfPumped = SceneKit::Art("car_wash/car_half");
    level.fullPumped = SceneKit::Art("car_wash/car_full");
    // The controller starts this loop when the level begins, unless effects are muted, and
    // disables it at the end.
    level.EngineSFX = car.AddComponent<AudioSource>(AudioSource::Def{.clip = SynthSound("engine"), .volume = 0.25f, .loop = true});

    SceneObject& dirt = WorldPicture(&car, "Dirt", "car_wash/dirt", {});
    dirt.GetComponent<SpriteRenderer>()->sortingOrder = kDirt;
    // Twenty seconds at the slow speed the controller plays it: about one wash.
    AnimationClip fade("FadeOut", 1.0f);
    // The controller plays this one-second clip at speed 0.05, and 1 / 0.05 gives the twenty
    // seconds. When the last spot is washed it sets the speed to 1, so the rest is gone within a
    // second.
    fade.AddAlphaKey("", 0, 1).AddAlphaKey("", 1.0f, 0);
    Clips::Add(dirt, std::move(fade));
    AnimationClip splash("CreateDirt", 0.6f);
    // Played by the puddle, this brings the dirt back to full alpha. It also takes the place of
    // FadeOut as the current clip, which the controller checks before it starts the slow fade for
    // a new wash.
    splash.AddAlphaKey("", 0, 0).AddAlphaKey("", 0.6f, 1).AddScaleKey("", 0, {1.1f, 1.1f, 1}).AddScaleKey("", 0.6f, {1, 1, 1});
    Clips::Add(dirt, std::move(splash));
    level.Dirt = dirt;

    level.BlueLight = WorldPicture(&car, "BlueLight", "car_wash/glow_blue", {0.65f, 1.72f, 0}, 1, false);
    level.RedLight = WorldPicture(&car, "RedLight", "car_wash/glow_red", {0.05f, 1.72f, 0}, 1, false);
    for (auto* light : {&level.BlueLight, &level.RedLight}) (*light)->GetComponent<SpriteRenderer>()->sortingOrder = kLights;

    SceneObject& sparkles = WorldPicture(&car, "Sparkles", {}, {}, 1, false);
    const Vector2 shine[] = {{-2.8f, 0.6f}, {-1, 1.2f}, {1.4f, 1.0f}, {3.1f, 0.2f}, {0.2f, -0.6f}};
    AnimationClip twinkle("Shine", 1.6f);
    int n = 0;
    for (Vector2 at : shine) {
        // The clip finds each sparkle by this name, so the same string names the child and its
        // keys.
        std::string name = "Sparkle " + std::to_string(++n);
        WorldPicture(&sparkles, name, "car_wash/sparkle", {at.x, at.y, 0}, 0.8f).GetComponent<SpriteRenderer>()->sortingOrder = kLights;
        // Each sparkle peaks 0.15 seconds after the one before: the first at 0.15 + 0.3 = 0.45
        // seconds, the fifth at 0.75 + 0.3 = 1.05. They all shrink away by 1.6.
        const float t = 0.15f * static_cast<float>(n);
        twinkle.AddScaleKey(name, 0, {0, 0, 1}).AddScaleKey(name, t + 0.3f, {1, 1, 1}).AddScaleKey(name, 1.6f, {0, 0, 1});
    }
    twinkle.AddActiveKey("", 0, true).AddActiveKey("", 1.6f, false);
    Clips::Add(sparkles, std::move(twinkle));
    car.AddComponent<CarShine>().level = level;
    car.GetComponent<CarShine>()->sparkles = sparkles;

    // The order has to match the names in Interface, because button i shows WorldBadges[i].
    const char* badges[] = {"badge_star", "badge_shield", "badge_heart", "badge_paw"};
    for (const char* badge : badges) {
        SceneObject& b =
            WorldPicture(&car, std::string("World ") + badge, std::string("car_wash/") + badge, {-1.7f, 0.05f, 0}, 0.55f, false);
        b.GetComponent<SpriteRenderer>()->sortingOrder = kBadge;
        level.WorldBadges.emplace_back(b);
    }
}

// Each spot is an unseen trigger holding its foam. The spots start switched off and come on when
// the sponge button is tapped; kSpots needs at least kSoapSpots entries, as it is read by index.
void SoapSpots(LevelManager_CarWash& level) {
    for (int i = 0; i < LevelManager_CarWash::kSoapSpots; ++i) {
        const Vector2 at = kSpots[i];
        // The hose knows a spot by a name beginning with "Soap ", space included; under another
        // name it would pass over without washing.
        SceneObject& spot = WorldPicture(nullptr, "Soap " + std::to_string(i + 1), {}, {kCar.x + at.x, kCar.y + at.y, 0}, 1, false);
        spot.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.55f, .isTrigger = true});
        // The foam has to stay the spot's first child, since CW_Soap::Foam takes child 0.
        SceneObject& foam = WorldPicture(&spot, "Foam", "car_wash/foam", {}, 0.9f, false);
        foam.GetComponent<SpriteRenderer>()->sortingOrder = kFoam;
        Clips::Add(foam, Appear("Appear", 1.25f), true);
        foam.GetComponent<ClipPlayer>()->playAutomatically = true;
        auto& animator = spot.AddComponent<Animator>();
        // An empty state to rest in: CancelWashOff plays it to leave the shrinking clip when the
        // hose moves off.
        animator.AddState("New State");
        // The clip and the wait in CW_Soap::WashOff share one constant, so the spot reaches a
        // fifth of its size just as it is hidden.
        AnimationClip wash("Washoff", CW_Soap::kWashOffSeconds);
        wash.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", CW_Soap::kWashOffSeconds, {0.2f, 0.2f, 1});
        animator.AddState("Washoff", std::move(wash));
        spot.AddComponent<CW_Soap>();
        level.Stage1Cols.emplace_back(spot);
    }
}

void Tools(LevelManager_CarWash& level) {
    // The sponge lies 150 canvas units to the right of its button, at about (-5.93, 2.13) in the
    // world.
    SceneObject& sponge = WorldPicture(nullptr, "Sponge", "car_wash/sponge", WorldOf(kSpongeButton + Vector2{150, 0}), 0.8f);
    sponge.GetComponent<SpriteRenderer>()->sortingOrder = kTool;
    sponge.AddComponent<SpongeInHand>().rest = sponge.transform.localPosition;
    level.Sponge = sponge;

    SceneObject& hose = WorldPicture(nullptr, "Hose", "car_wash/hose", {6.4f, 0.6f, 0}, 0.9f);
    hose.GetComponent<SpriteRenderer>()->sortingOrder = kTool;
    // The soap spots have a trigger but no body, so the hose brings the body to their meeting; it
    // is kinematic because the finger places it, not forces.
    hose.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Kinematic, .useFullKinematicContacts = true});
    // What the finger holds and what washes: the whole hose, handle to nozzle, and its spray
    // down to 2.2 below its middle.
    const Rect picture = hose.GetComponent<SpriteRenderer>()->WorldBounds();
    // The top edge is measured from the hose's middle, so height and centre follow from the two
    // edges: a top of 1.8 would give a box 1.8 + 2.2 = 4 high, centred at (1.8 - 2.2) / 2 = -0.2.
    const float top = picture.y + picture.height - hose.transform.localPosition.y, bottom = -2.2f;
    hose.AddComponent<BoxCollider2D>(
        BoxCollider2D::Def{.size = {1.9f, top - bottom}, .offset = {0, (top + bottom) / 2}, .isTrigger = true});
    // The finger rests just above the spray, so the child sees the water.
    hose.AddComponent<CW_Hose>().offset = -0.6f;
    // Water keeps running out of the nozzle: drops falling and fading, one after another.
    AnimationClip spray("Spray", 0.9f, true);
    for (int i = 0; i < 4; ++i) {
        const std::string drop = "Drop " + std::to_string(i + 1);
        // The drops leave the nozzle 0.3 apart, from -0.45 to 0.45, and each starts 0.2 seconds
        // after the one before.
        const float x = -0.45f + 0.3f * static_cast<float>(i), start = 0.2f * static_cast<float>(i);
        WorldPicture(&hose, drop, "car_wash/water_drop", {x, -0.6f, 0}, 0.7f).GetComponent<SpriteRenderer>()->sortingOrder = kTool + 1;
        spray.AddPositionKey(drop, 0, {x, -0.6f, 0}).AddPositionKey(drop, start, {x, -0.6f, 0});
        // The spray widens as it falls: the first drop goes from x -0.45 to -0.72 and ends at
        // -2.2, level with the bottom of the washing box.
        spray.AddPositionKey(drop, start + 0.5f, {x * 1.6f, -2.2f, 0}).AddPositionKey(drop, 0.9f, {x * 1.6f, -2.2f, 0});
        spray.AddAlphaKey(drop, start, 1).AddAlphaKey(drop, start + 0.5f, 0);
    }
    Clips::Add(hose, std::move(spray), true);
    hose.GetComponent<ClipPlayer>()->playAutomatically = true;
    level.Hose = hose;

    // The pump's origin is its nozzle, so the nozzle is where the finger is.
    SceneObject& pump = WorldPicture(nullptr, "Pump", {}, {-6, 0, 0}, 1, false);
    // The body sits on the parent and the trigger on the nozzle below it, so only the nozzle's tip
    // pumps a tyre and not the large pump picture.
    pump.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Kinematic, .useFullKinematicContacts = true});
    SceneObject& body = WorldPicture(&pump, "PumpBody", "car_wash/pump", {0.85f, 1.75f, 0}, 0.8f);
    body.GetComponent<SpriteRenderer>()->sortingOrder = kTool;
    // CW_Tyre accepts only a collider whose object has this name, then looks for CW_Pump among its
    // parents to run the animation.
    SceneObject& nozzle = WorldPicture(&pump, "HoseSprite", "car_wash/pump_nozzle", {}, 1);
    nozzle.GetComponent<SpriteRenderer>()->sortingOrder = kTool + 1;
    nozzle.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.35f, .isTrigger = true});
    auto& pumping = pump.AddComponent<Animator>();
    pumping.AddState("New State");
    AnimationClip pushes("Pump", 0.6f, true);
    // Only the pump's body is squashed, so the nozzle and its trigger hold still on the tyre. The
    // first and last keys repeat the 0.8 the body is built with, which lets the loop join without
    // a jump.
    pushes.AddScaleKey("PumpBody", 0, {0.8f, 0.8f, 1})
        .AddScaleKey("PumpBody", 0.3f, {0.84f, 0.7f, 1})
        .AddScaleKey("PumpBody", 0.6f, {0.8f, 0.8f, 1});
    pumping.AddState("Pump", std::move(pushes));
    auto& cw = pump.AddComponent<CW_Pump>();
    cw.LongNeck = body;
    cw.ShortNeck = nozzle;
    level.Pump = pump;
    level.Stage2Cols.emplace_back(pump);

    // Pointers to the controller's two fields let one loop fill both; it finishes the pumping step
    // only when both tyres are pumped.
    Ref<CW_Tyre>* tyres[] = {&level.Tyre1, &level.Tyre2};
    for (int i = 0; i < 2; ++i) {
        const Vector2 at = kTyreOffsets[i];
        SceneObject& tyre = WorldPicture(nullptr, "Tyre " + std::to_string(i + 1), "car_wash/tyre_flat", {kCar.x + at.x, kCar.y + at.y, 0});
        tyre.GetComponent<SpriteRenderer>()->sortingOrder = kTyre;
        tyre.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.75f, .isTrigger = true});
        *tyres[i] = tyre.AddComponent<CW_Tyre>();
        auto& look = tyre.AddComponent<TyreLook>();
        look.flat = SceneKit::Art("car_wash/tyre_flat");
        look.full = SceneKit::Art("car_wash/tyre_full");
        Clips::Add(tyre, Appear("PumpedUp", 1.2f));
    }

    // As one of the first-stage pieces the puddle disappears when the badge stage opens, so the
    // car can't be splashed while a badge is chosen.
    SceneObject& puddle = WorldPicture(nullptr, "Puddle", "car_wash/puddle", {-4.6f, -3.7f, 0});
    puddle.GetComponent<SpriteRenderer>()->sortingOrder = kPuddle;
    puddle.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {3.4f, 1.4f}, .isTrigger = true});
    puddle.AddComponent<CW_Puddle>();
    level.FirstStageComps.emplace_back(puddle);
}

// A round button that calls one of the controller's operations.
SceneObject& ToolButton(SceneObject& parent, const std::string& name, const std::string& art, LevelManager_CarWash& level,
                        void (LevelManager_CarWash::*operation)(), Vector2 at) {
    // The click handler keeps a Ref and tests it before each call instead of holding on to the
    // plain reference.
    Ref<LevelManager_CarWash> cw = level;
    return SceneKit::ButtonElement(parent, name, art,
                                   [cw, operation] {
                                       if (cw) (cw.get()->*operation)();
                                   },
                                   at, {190, 190});
}

// Needs level.WorldBadges filled already, as the badge row indexes it without a check.
void Interface(LevelManager_CarWash& level) {
    SceneObject& canvas = SceneKit::UICanvas("CarWashCanvas", 1);
    Ref<LevelManager_CarWash> cw = level;
    SceneObject& tools = Element(canvas, "ToolButtons", {}, true, {}, {1920, 1080});
    SceneObject& siren = Element(canvas, "SirenTools", {}, false, {}, {1920, 1080});
    Ref<SceneObject> sirenRef = siren;
    ToolButton(tools, "SpongeButton", "car_wash/button_sponge", level, &LevelManager_CarWash::Stage1Bttn, kSpongeButton);
    ToolButton(tools, "PumpButton", "car_wash/button_pump", level, &LevelManager_CarWash::Stage2Bttn, kPumpButton);
    SceneKit::ButtonElement(tools, "SirenButton", "car_wash/button_siren",
                            [cw, sirenRef] {
                                if (!cw) return;
                                // Stage3Bttn does nothing until the car is washed and the tyres
                                // are pumped, so the selected item tells whether the tap was
                                // accepted.
                                cw->Stage3Bttn();
                                // The siren tool opens its two buttons: the lights and the horn.
                                if (sirenRef && cw->ItemSelected == LevelManager_CarWash::Item::Siren) sirenRef->SetActive(true);
                            },
                            kSirenButton, {190, 190});
    ToolButton(siren, "LightsButton", "car_wash/button_lights", level, &LevelManager_CarWash::TestVisualSirens, kLightsButton);
    ToolButton(siren, "HornButton", "car_wash/button_horn", level, &LevelManager_CarWash::PlaySoundingEffect, kHornButton);
    level.FirstStageComps.emplace_back(tools);
    level.FirstStageComps.emplace_back(siren);

    // The tick hangs on the canvas itself, not among the tool buttons, so it outlives them. The
    // first tap opens the badge stage and hides it, the controller's next Update shows it again,
    // and the second tap ends the level.
    SceneObject& tick =
        ToolButton(canvas, "NextStageTick", "car_wash/button_tick", level, &LevelManager_CarWash::LoadBadgesStage, kTickButton);
    Clips::Add(tick, SceneKit::Pulse("Beckon", 1.0f, 1.12f, true), true);
    tick.GetComponent<ClipPlayer>()->playAutomatically = true;
    tick.SetActive(false);
    level.NextStageTick = tick;

    SceneObject& badges = Element(canvas, "BadgeButtons", {}, false, {0, -410}, {1100, 200});
    const char* names[] = {"badge_star", "badge_shield", "badge_heart", "badge_paw"};
    for (int i = 0; i < 4; ++i) {
        // The button is made without a handler, because its handler needs the CW_Badge that can
        // only be added once the button exists. The four stand at x -390, -130, 130 and 390.
        SceneObject& b = SceneKit::ButtonElement(badges, std::string("Badge ") + std::to_string(i + 1), std::string("car_wash/") + names[i],
                                                 {}, {-390.0f + 260.0f * static_cast<float>(i), 0}, {190, 190});
        auto& badge = b.AddComponent<CW_Badge>();
        badge.WorldBadge = level.WorldBadges[static_cast<size_t>(i)];
        Ref<CW_Badge> pick = badge;
        Widgets::SetOnClick(&b, [pick] {
            if (pick) pick->SelectBadge();
        });
    }
    level.BadgesStageComps.emplace_back(badges);
    level.Badges = badges;

    SceneObject& captions = SceneKit::UICanvas("CarWashCaptions", 3);
    level.Text1 = SceneKit::Caption(captions, "Text1", "Tap the sponge, then rub soap all over the car!", "cw_text_1", {0, -200});
    level.Text2 = SceneKit::Caption(captions, "Text2", "Now drag the hose over the soap to wash it off!", "cw_text_2", {0, -200});
    level.Text3 = SceneKit::Caption(captions, "Text3", "Tap the pump and hold it on both tyres!", "cw_text_3", {0, -200});
    level.Text4 = SceneKit::Caption(captions, "Text4", "Tap the siren button, then test the lights and the horn!", "cw_text_4", {0, -200});
    level.Text5 = SceneKit::Caption(captions, "Text5", "Pick a badge for your car, then tap the tick!", "cw_text_5", {0, -200});
    // It sits on the captions canvas and not on Text4, which the controller hides and shows, so it
    // can change that caption's words while they are out of sight.
    auto& call = captions.AddComponent<TickCall>();
    call.level = level;
    // This result and the next are dereferenced unchecked, so the fourth caption must have both a
    // Text and a SpokenLine.
    call.words = *level.Text4->GetComponentInChildren<Text>(true);
    call.voice = *level.Text4->GetComponent<SpokenLine>();
    call.tickWords = "All clean! Tap the tick!";
    call.tickLine = SceneKit::Voice("cw_tick");
}

// The controller plays these states by name, so the spelling counts, down to the space in
// "CarWashTut 4".
void TutorialHand(LevelManager_CarWash& level) {
    SceneObject& hand = WorldPicture(nullptr, "TutorialHand", "ui/hint_hand", {}, 1.2f);
    hand.GetComponent<SpriteRenderer>()->sortingOrder = kHand;
    auto& animator = hand.AddComponent<Animator>();
    // Taps a tool's button, then shows where to use it.
    auto point = [](const char* name, Vector3 from, Vector3 to) {
        AnimationClip clip(name, 2.4f, true);
        // The hand dips 0.3 and is back by one second, travels until 1.8 and rests on the target
        // until 2.4. The alpha key makes it visible again after "Empty".
        clip.AddAlphaKey("", 0, 1).AddPositionKey("", 0, from).AddPositionKey("", 0.6f, from + Vector3{0, -0.3f, 0});
        clip.AddPositionKey("", 1.0f, from).AddPositionKey("", 1.8f, to).AddPositionKey("", 2.4f, to);
        return clip;
    };
    // Keeps the hand off the middle of the button: to the lower right of those on the left edge,
    // and, subtracted, to the upper left of those on the right edge.
    const Vector3 beside{1.1f, -0.9f, 0};
    // Hides the hand by its alpha alone while a tool is in use; the object stays on, ready for the
    // next state.
    animator.AddState("Empty", std::move(AnimationClip("Empty", 0.1f).AddAlphaKey("", 0, 0)));
    animator.AddState("CarWashTut1", point("CarWashTut1", WorldOf(kSpongeButton) + beside, kCar + Vector3{0, 0.2f, 0}));
    animator.AddState("CarWashTut2",
                      point("CarWashTut2", WorldOf(kPumpButton) + beside, kCar + Vector3{kTyreOffsets[0].x, kTyreOffsets[0].y, 0}));
    animator.AddState("CarWashTut3", point("CarWashTut3", WorldOf(kSirenButton) + beside, WorldOf(kLightsButton) - beside));
    // Start and target are the same, so the hand only taps beside the tick.
    animator.AddState("CarWashTut 4", point("CarWashTut 4", WorldOf(kTickButton) - beside, WorldOf(kTickButton) - beside));
    level.TutorialHand = animator;
}
}  // namespace

// Fills in the controller's fields before it starts work: its Start looks for the main pieces and
// the full number of soap spots, and logs what it lacks.
void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_CarWash>(ActivityId::CarWash);
    // The bay never fails a child who takes their time; the clock only runs out after a long break.
    level.OverallTime = 240;
    level.Difficulty = 1;
    level.WashCar = SceneKit::Voice("cw_wash_car");
    level.BadgesAudio = SceneKit::Voice("cw_badges");
    level.CompleteTool = SynthSound("chime");
    level.CarHorn = SynthSound("horn");
    level.SirenSFX = SynthSound("siren");
    Background();
    Car(level);
    SoapSpots(level);
    Tools(level);
    Interface(level);
    TutorialHand(level);
    (void)refs;
}
}  // namespace CarWashScene
