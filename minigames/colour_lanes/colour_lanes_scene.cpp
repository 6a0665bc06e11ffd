#include "minigames/colour_lanes/colour_lanes_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/synth.h"
#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/tutorial_popup.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "minigames/colour_lanes/level_manager_match_colour.h"
#include "minigames/colour_lanes/match_colour_car.h"
#include "minigames/colour_lanes/match_colour_lane.h"
#include "minigames/colour_lanes/match_colour_road.h"

using SceneKit::AddWorldSprite;
using SceneKit::Anchor;
using SceneKit::Element;
using SceneKit::Label;
using SceneKit::LightText;
using SceneKit::WorldPicture;

namespace ColourLanesScene {
namespace {
// Lanes 1 to 4, top to bottom. Each lane's road has the colour its exit clip is named after.
constexpr float kRowY[] = {2.3f, 0.55f, -1.2f, -2.95f};
constexpr int kRoadColour[] = {Pink, Blue, Yellow, Red};
// Art and symbol of each colour, in colour order.
const char* const kColourName[] = {"blue", "pink", "red", "yellow"};
const char* const kSymbol[] = {"square", "heart", "circle", "star"};

// Along a lane, from its origin off the left of the screen where new cars wait: the three places
// of the queue, then the road (world x 0), the point a sent car drives to and where it leaves.
constexpr float kSpawnX = -10;
constexpr float kFrontX = 6.4f, kSecondX = 4.4f, kThirdX = 2.4f;
constexpr float kRoadX = 10, kRoadLength = 8.9f;
constexpr float kArrivalX = 10.6f, kExitX = 20.5f;
// Snap points tile the road from just before its start; the far end is bare road.
constexpr float kSnapX[] = {0.2f, 1.8f, 3.4f, 5.0f, 6.6f};
constexpr Vector2 kSnapSize{1.6f, 1.7f};
constexpr Vector2 kCarTouch{2.0f, 1.6f};

constexpr int kGroundOrder = -20, kLaneOrder = -6, kRoadOrder = -5, kSymbolOrder = -4, kFinishedRoadOrder = -3, kTrailOrder = 3,
              kSignOrder = 4, kCarOrder = 5, kMaskOrder = 8, kDemoOrder = 12;

// A copy of a picture with its nine-slice borders and pivot, for pieces drawn at any length.
SpritePtr Stretchy(const std::string& art, float border, Vector2 pivot, float sideBorder = -1) {
    auto s = std::make_shared<Sprite>(*SceneKit::Art(art));
    s->borderLeft = s->borderRight = border;
    s->borderTop = s->borderBottom = sideBorder < 0 ? border : sideBorder;
    s->pivot = pivot;
    return s;
}

SpriteRenderer& Sliced(SceneObject& o, SpritePtr sprite, Vector2 size, int order) {
    auto& r = AddWorldSprite(o, {}, order);
    r.sprite = std::move(sprite);
    r.drawMode = SpriteDrawMode::Sliced;
    r.size = size;
    return r;
}

AnimationClip Move(const std::string& name, float seconds, float fromX, float toX) {
    AnimationClip clip(name, seconds);
    clip.AddPositionKey("", 0, {fromX, 0, 0}).AddPositionKey("", seconds, {toX, 0, 0});
    return clip;
}

// The clips every car carries: the queue moves of each lane and the lanes' exits.
std::vector<AnimationClipPtr> CarClips() {
    std::vector<AnimationClipPtr> clips;
    auto add = [&clips](AnimationClip c) { clips.push_back(std::make_shared<const AnimationClip>(std::move(c))); };
    for (int lane = 1; lane <= 4; ++lane) {
        const std::string n = std::to_string(lane);
        add(Move("First_Lane" + n, 0.8f, 0, kFrontX));
        add(Move("Second_Lane" + n, 0.7f, 0, kSecondX));
        add(Move("Third_Lane" + n, 0.6f, 0, kThirdX));
        add(Move("SecondToFirst_Lane" + n, 0.45f, kSecondX, kFrontX));
        add(Move("SecondToThird_Lane" + n, 0.45f, kThirdX, kSecondX));
    }
    for (const char* exit : {"CompletePinkLane", "CompleteBlueLane", "CompleteYellowLane", "CompleteRedLane"}) {
        AnimationClip clip = Move(exit, 1.2f, kArrivalX, kExitX);
        // A little hop as it pulls away.
        clip.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.15f, {1.12f, 1.12f, 1}).AddScaleKey("", 0.3f, {1, 1, 1});
        add(std::move(clip));
    }
    return clips;
}

struct CarLooks {
    SpritePtr sprites[4];
    std::vector<AnimationClipPtr> clips;
    AudioClipPtr clicked, engine, wrong;
};

Prefab CarTemplate(std::shared_ptr<const CarLooks> looks) {
    return Prefab{"Car", [looks](SceneObject& root) {
                      auto& look = AddWorldSprite(root, {}, kCarOrder);
                      look.sprite = looks->sprites[Blue];
                      look.mayShow = {looks->sprites[Pink], looks->sprites[Red], looks->sprites[Yellow]};
                      // Only the front car of a lane can be touched; its lane switches this on.
                      root.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = kCarTouch}).SetEnabled(false);
                      root.AddComponent<AudioSource>();
                      auto& clips = root.AddComponent<ClipPlayer>();
                      for (auto& c : looks->clips) clips.AddClip(c);
                      auto& car = root.AddComponent<MatchColour_Car>();
                      car.BlueCarSprite = looks->sprites[Blue];
                      car.PinkCarSprite = looks->sprites[Pink];
                      car.RedCarSprite = looks->sprites[Red];
                      car.YellowCarSprite = looks->sprites[Yellow];
                      car.Clicked = looks->clicked;
                      car.EngineLoop = looks->engine;
                      car.WrongRoad = looks->wrong;
                  }};
}

// A length of drawn road that grows from its right end, which sits at the car.
Prefab Strip(const std::string& name, SpritePtr sprite, float height, int order) {
    return Prefab{name, [sprite, height, order](SceneObject& root) { Sliced(root, sprite, {0.01f, height}, order); }};
}

void BuildRoad(SceneObject& lane, int colour, const SpritePtr& surface) {
    SceneObject& roadObj = SceneObject::Create(std::string("Road ") + kColourName[colour], lane);
    roadObj.transform.localPosition = {kRoadX, 0, 0};
    Sliced(roadObj, surface, {kRoadLength, 1.3f}, kRoadOrder);
    roadObj.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {kRoadLength, 1.7f}, .offset = {kRoadLength / 2, 0}});
    auto& road = roadObj.AddComponent<MatchColour_Road>();
    road.roadColour = colour;
    // The road's symbol painted along it, so colour is never the only cue.
    for (float x : {2.6f, 5.8f, 8.2f})
        AddWorldSprite(WorldPicture(&roadObj, "Symbol", {}, {x, 0, 0}, 0.8f), std::string("colour_lanes/symbol_") + kSymbol[colour],
                       kSymbolOrder);
    // Its sign waits at the road's start and slides to where the trail ends.
    SceneObject& sign = WorldPicture(&roadObj, "Sign", {}, {0, 0, 0});
    AddWorldSprite(sign, std::string("colour_lanes/sign_") + kColourName[colour], kSignOrder);
    road.Mask = sign;
    road.MaskOffset = 0;
    for (float x : kSnapX) {
        SceneObject& snap = SceneObject::Create("SnapPoint", roadObj);
        snap.transform.localPosition = {x, 0, 0};
        snap.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = kSnapSize});
        snap.AddComponent<MatchColour_SnapPoint>().thisRoad = roadObj;
    }
}

void BuildLanes(LevelManager_MatchColour& level) {
    AddWorldSprite(WorldPicture(nullptr, "Ground", {}), "colour_lanes/ground", kGroundOrder);
    SceneObject& cars = SceneObject::Create("CarsToMatch");
    level.CarsToMatch = cars;
    SpritePtr tarmac = Stretchy("colour_lanes/lane", 40, {0.5f, 0.5f});
    SpritePtr surface = Stretchy("colour_lanes/road", 24, {0, 0.5f});
    for (int i = 0; i < 4; ++i) {
        SceneObject& laneObj = SceneObject::Create("CarSpawnArea (" + std::to_string(i + 1) + ")", cars);
        laneObj.transform.localPosition = {kSpawnX, kRowY[i], 0};
        auto& lane = laneObj.AddComponent<MatchColour_Lane>();
        lane.LaneID = i;
        Sliced(SceneObject::Create("Tarmac", laneObj), tarmac, {7.0f, 1.5f}, kLaneOrder).transform().localPosition = {4.0f, 0, 0};
        SceneObject& point = SceneObject::Create("LanePoint", laneObj);
        point.transform.localPosition = {kArrivalX, 0, 0};
        lane.LanePoints = {point};
        lane.LaneEndPoint = point;
        BuildRoad(laneObj, kRoadColour[i], surface);
        level.Lanes.emplace_back(laneObj);
    }

    auto looks = std::make_shared<CarLooks>();
    for (int c = 0; c < kColourCount; ++c) looks->sprites[c] = Sprite::Load(std::string("colour_lanes/car_") + kColourName[c], 200);
    looks->clips = CarClips();
    looks->clicked = SynthSound("blip");
    looks->engine = SynthSound("vroom");
    looks->wrong = SynthSound("uhoh");
    level.CarTemplate = CarTemplate(looks);
    const Vector2 trailPivot{1, 0.5f};
    level.BlueRoad = Strip("Road", Stretchy("colour_lanes/trail_blue", 40, trailPivot, 0), 0.8f, kTrailOrder);
    level.PinkRoad = Strip("Road 1", Stretchy("colour_lanes/trail_pink", 40, trailPivot, 0), 0.8f, kTrailOrder);
    level.RedRoad = Strip("Road 2", Stretchy("colour_lanes/trail_red", 40, trailPivot, 0), 0.8f, kTrailOrder);
    level.YellowRoad = Strip("Road 3", Stretchy("colour_lanes/trail_yellow", 40, trailPivot, 0), 0.8f, kTrailOrder);
    level.RealRoad = Strip("RealRoad", Stretchy("colour_lanes/real_road", 30, trailPivot), 1.3f, kFinishedRoadOrder);
    // A first finished road that holds nothing, so the newest finished road always stays drawn.
    level.MainRoads = {Ref<SceneObject>(SceneObject::Create("FinishedRoad", cars))};
}

void BuildHud(LevelManager_MatchColour& level) {
    SceneObject& canvas = SceneKit::UICanvas("LanesCanvas");
    SceneObject& panel = Anchor(Element(canvas, "CarCountPanel", "ui/panel", true, {-190, -80}, {300, 120}), SceneKit::kTopRight);
    if (auto* image = panel.GetComponent<Image>()) {
        image->type = ImageType::Sliced;
        image->raycastTarget = false;
    }
    if (auto* icon = Element(panel, "CarCountIcon", "colour_lanes/car_red", true, {-72, 0}, {126, 70}).GetComponent<Image>())
        icon->raycastTarget = false;
    level.CarCount = LightText(Label(panel, "CarCount", "0/6", true, {58, 0}, 64, {160, 100}));
    SceneObject* timer = SceneObject::Find("TimerBar");
    level.thisTimer = timer;
    level.Gameplay = {Ref<SceneObject>(timer), Ref<SceneObject>(panel)};
    for (auto& o : level.Gameplay)
        if (o) o->SetActive(false);
}

// The tutorial's hand draws a road from a yellow car to the yellow road, and the car drives off,
// over and over, while the queues are shaded.
void BuildDemo(LevelManager_MatchColour& level) {
    constexpr Vector2 kCar{-1.35f, -2.1f}, kSnap{1.8f, kRowY[2]}, kArrive{kArrivalX + kSpawnX, kRowY[2]};
    // The hand's fingertip is its picture's point (62, 14) of 180 x 220.
    constexpr Vector2 kTip{0.28f, -0.96f};
    SceneObject& mask = WorldPicture(nullptr, "TutorialMask", {}, {-5.75f, 0, 0}, 1, false);
    mask.transform.localScale = {6.6f, 10.2f, 1};
    AddWorldSprite(mask, "colour_lanes/shade", kMaskOrder, Color{0.17f, 0.18f, 0.26f, 0.5f});
    level.TutorialMask = mask;

    SceneObject& demo = SceneObject::Create("TutorialCar");
    SceneObject& car = WorldPicture(&demo, "Car", {}, {kCar.x, kCar.y, 0});
    AddWorldSprite(car, {}, kDemoOrder + 1).sprite = Sprite::Load("colour_lanes/car_yellow", 200);
    SceneObject& trail = WorldPicture(&demo, "Trail", {}, {kCar.x, kCar.y, 0});
    const Vector2 along = kCar - kSnap;
    Sliced(trail, Stretchy("colour_lanes/trail_yellow", 40, {1, 0.5f}, 0), {along.Magnitude(), 0.8f}, kDemoOrder);
    trail.transform.localRotation = std::atan2(along.y, along.x) * kRadToDeg;
    SceneObject& hand = WorldPicture(&demo, "TutorialHand", {}, {kCar.x + kTip.x, kCar.y + kTip.y, 0});
    AddWorldSprite(hand, "ui/hint_hand", kDemoOrder + 2);

    AnimationClip show("Demo", 4.2f, true);
    show.AddAlphaKey("TutorialHand", 0, 0).AddAlphaKey("TutorialHand", 0.3f, 1).AddAlphaKey("TutorialHand", 2.0f, 1);
    show.AddAlphaKey("TutorialHand", 2.2f, 0);
    show.AddScaleKey("TutorialHand", 0.4f, {1, 1, 1}).AddScaleKey("TutorialHand", 0.6f, {0.85f, 0.85f, 1});
    show.AddPositionKey("TutorialHand", 0.7f, {kCar.x + kTip.x, kCar.y + kTip.y, 0});
    show.AddPositionKey("TutorialHand", 1.9f, {kSnap.x + kTip.x, kSnap.y + kTip.y, 0});
    show.AddScaleKey("Trail", 0.7f, {0, 1, 1}).AddScaleKey("Trail", 1.9f, {1, 1, 1}).AddScaleKey("Trail", 2.29f, {1, 1, 1});
    show.AddScaleKey("Trail", 2.3f, {0, 1, 1});
    show.AddPositionKey("Car", 2.3f, {kCar.x, kCar.y, 0}).AddPositionKey("Car", 3.0f, {kArrive.x, kArrive.y, 0});
    show.AddPositionKey("Car", 3.8f, {9.8f, kArrive.y, 0});
    show.AddAlphaKey("Car", 0, 1).AddAlphaKey("Car", 3.79f, 1).AddAlphaKey("Car", 3.8f, 0);
    auto& clips = demo.AddComponent<ClipPlayer>();
    clips.AddClip(std::move(show));
    clips.playAutomatically = true;
    demo.SetActive(false);
    level.TutorialCar = demo;
    level.TutorialHand = hand;
}

void BuildTutorial(LevelManager_MatchColour& level) {
    BuildDemo(level);
    SceneObject& tutorial = SceneKit::UICanvas("Tutorial", 5, false);
    level.Tutorial = tutorial;
    // High up, over the countdown bar the tutorial hides, so the lanes and roads stay in sight.
    constexpr Vector2 kAt{0, -112};
    level.TutText1 = SceneKit::Caption(tutorial, "TutText1", "Touch a car at the front of a lane.", {}, kAt);
    level.TutText2 = SceneKit::Caption(tutorial, "TutText2", "Draw a road to the road with the same colour and picture.", {}, kAt);
    level.TutText3 = SceneKit::Caption(tutorial, "TutText3", "Let go, and the car drives off down its road!", "lanes_tut_3", kAt);
    level.TutorialPopup = SceneKit::TutorialPopupPanel(tutorial, level.slot, {0, 260}, SceneKit::kBottom);
    level.Line1 = SceneKit::Voice("lanes_tut_1");
    level.Line2 = SceneKit::Voice("lanes_tut_2");
}
}  // namespace

void Build() {
    auto& level = SceneKit::BeginLevel<LevelManager_MatchColour>(ActivityId::ColourLanes).level;
    // The scene's own deal, which the tutorial (and a difficulty the table does not know) plays.
    level.CarsToSpawn = level.OverallCars = 6;
    level.OverallTime = 45;
    BuildLanes(level);
    BuildHud(level);
    BuildTutorial(level);
}
}  // namespace ColourLanesScene
