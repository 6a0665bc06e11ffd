/*
 * Assembles the parking level in code and stores its objects in the fields of a
 * LevelManager_Parking. Build sets the clock and base score, then makes two separate trees: the
 * play under the level object, with bays, player car, pickups and HUD, and a demonstration outside
 * it with its own canvas. One animation clip drives the demonstration and addresses its actors by
 * object name, so renaming an actor means changing its keys too.
 */
#include "minigames/parking/parking_scene.h"

#include <string>

#include "content/synth.h"
#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/driving_test/police_car.h"
#include "minigames/parking/car_park.h"
#include "minigames/parking/level_manager_parking.h"
#include "minigames/parking/parking_car.h"
#include "minigames/parking/parking_rules.h"

namespace ParkingScene {
namespace {
using SceneKit::Element;
using SceneKit::Label;

const Color kTarmac{0.365f, 0.408f, 0.459f, 1};
// The marks' spacings (154.5, 67.5 and 35 for three, six and twelve cars) with 8.5-wide marks
// spread 489, 456 and 522 wide: centred on a 489-wide bar, every number sits within 17 pixels
// of the fill it stands for.
constexpr float kBarWidth = 489;
// One step between numbers is the spacing plus one mark: four marks span 3 * (154.5 + 8.5) = 489.
// Changing this width therefore shifts the numbers unless the spacings in ParkingRules change with
// it.
constexpr float kMarkWidth = 8.5f;
const char* const kPoliceLooks[] = {"vehicles/police_car_top", "vehicles/police_van_top", "vehicles/police_traffic_top"};

// Takes a picture out of touch hits, so it cannot swallow a press meant for something beneath it;
// an object without an Image is left as it is.
void NoTouch(SceneObject& o) {
    if (auto* image = o.GetComponent<Image>()) image->raycastTarget = false;
}

SceneObject& World(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, float scale, int order) {
    return SceneKit::AddWorldSprite(SceneKit::WorldPicture(&parent, name, {}, {at.x, at.y, 0}, scale), art, order).sceneObject();
}

SceneObject& Pickup(SceneObject& parent, const char* name, const std::string& art, Vector2 at) {
    SceneObject& o = World(parent, name, art, at, 0.6f, 5);
    o.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.8f});
    o.SetActive(false);
    return o;
}

// Top right: the bar that fills with the cars parked, its three stars and the numbers under it.
SceneObject& BuildProgress(SceneObject& game, LevelManager_Parking& level) {
    SceneObject& hud = SceneKit::UICanvas("ParkingHUD", 1);
    // Hung under the play's object, so hiding the play hides the HUD with it.
    hud.transform.SetParent(&game.transform, false);
    SceneObject& panel = Element(hud, "StarsCounter", "ui/panel", true, {655, 345}, {580, 180});
    NoTouch(panel);
    level.StarsCounter = panel;
    SceneObject& back = Element(panel, "ProgressBack", "ui/rank_bar_back", true, {0, -8}, {kBarWidth + 24, 48});
    NoTouch(back);
    SceneObject& fill = Element(back, "ProgressBar", "ui/rank_bar_fill");
    fill.GetComponent<RectTransform>()->Stretch();
    auto* image = fill.GetComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = FillOrigin::Left;
    image->raycastTarget = false;
    image->SetFillAmount(0);
    level.ProgressBar = fill;
    Ref<SceneObject>* reached[] = {&level.FirstStarParticles, &level.SecondStarParticles, &level.ThirdStarParticles};
    for (int i = 0; i < 3; ++i) {
        // Positions count from the panel's middle, so the bar starts at -244.5. The first star
        // lands at -244.5 + 489 * 0.32 = -88.02 and the third at 232.275.
        Vector2 at{-kBarWidth / 2 + kBarWidth * ParkingRules::kStarMarks[i], 46};
        NoTouch(Element(panel, "StarMark" + std::to_string(i + 1), "ui/star_empty", true, at, {78, 78}));
        SceneObject& gold = Element(panel, "StarReached" + std::to_string(i + 1), "ui/star", false, at, {86, 86});
        NoTouch(gold);
        NoTouch(Element(gold, "Sparkle", "driving_test/confetti", true, {}, {170, 170}));
        *reached[i] = gold;
    }
    // Narrow marks in a centred row, each number wider than its mark so it never wraps.
    SceneObject& numbers = Element(panel, "Numbers", {}, true, {0, -58}, {kBarWidth + 60, 44});
    numbers.AddComponent<HorizontalLayoutGroup>().childAlignment = TextAnchor::MiddleCenter;
    // Thirteen labels cover the largest count, 4 * 3 = 12 cars. They are added from 0 upwards so
    // that an index in the list equals the number shown, which lets a difficulty pick its marks by
    // count from the front.
    for (int n = 0; n <= 12; ++n) {
        SceneObject& mark = Element(numbers, "Number" + std::to_string(n), {}, true, {}, {kMarkWidth, 44});
        Label(mark, "Text", std::to_string(n), true, {}, 34, {60, 44});
        level.Numbers.emplace_back(mark);
    }
    return hud;
}

// Below the timer bar; the script speaks each one as it shows.
SceneObject& Caption(SceneObject& parent, const std::string& name, const std::string& text) {
    return SceneKit::Caption(parent, name, text, {}, {0, -250});
}

// The demonstration: a police car drives into the green bay; then another bay turns green and
// the next car comes in with a new look.
void BuildTutorial(LevelManager_Parking& level) {
    // Shared by the highlights, the blue car and the clip's keys, so these stay lined up when a
    // bay is moved here.
    const Vector2 bay1{1.9f, -4.0f}, bay2{-3.8f, -4.0f};
    SceneObject& tutorial = SceneObject::Create("Tutorial");
    level.GreenBay1 = World(tutorial, "GreenBay1", "parking/bay_highlight", bay1, 0.95f, -15);
    SceneObject& green2 = World(tutorial, "GreenBay2", "parking/bay_highlight", bay2, 0.95f, -15);
    green2.SetActive(false);
    level.GreenBay2 = green2;
    SceneObject& blue = CarPark::ParkedCar(tutorial, "BlueCar", bay1, "vehicles/car_blue_top", 10);
    blue.SetActive(false);
    level.BlueCar = blue;
    for (Vector2 bay : {Vector2{-2.3f, 1.45f}, Vector2{6.1f, 1.45f}, Vector2{-1.9f, -4.0f}, Vector2{5.7f, -4.0f}})
        CarPark::ParkedCar(tutorial, "DemoParked", bay, "vehicles/car_red_top", 10);
    SceneObject& next = World(tutorial, "NextCar", "vehicles/police_car_top", Parking_Car::kEntrance, PoliceCar::kScale, 20);
    // Matches the clip's rotation key at 0 seconds, so the car does not swing round as the clip
    // begins.
    next.transform.localRotation = 180;
    level.NextCar = next;
    level.NextSprite = Sprite::Load("vehicles/police_van_top");
    World(tutorial, "DemoHand", "ui/hint_hand", {0.3f, -1}, 0.9f, 30);

    // Down the lane, along the aisle, nose down into the bay; back at the entrance once hidden.
    AnimationClip drive("Demo", 5.2f);
    Vector3 e{Parking_Car::kEntrance.x, Parking_Car::kEntrance.y, 0};
    drive.AddPositionKey("NextCar", 0, e)
        .AddPositionKey("NextCar", 1.4f, {0, -0.9f, 0})
        .AddPositionKey("NextCar", 2.7f, {bay1.x, -0.9f, 0});
    // The car reaches the bay at 3.8 seconds and two equal keys hold it there until 5.1. The last
    // tenth of a second carries it back to the entrance, a dash across the car park that would
    // show if the car were still visible.
    drive.AddPositionKey("NextCar", 3.8f, {bay1.x, bay1.y, 0})
        .AddPositionKey("NextCar", 5.1f, {bay1.x, bay1.y, 0})
        .AddPositionKey("NextCar", 5.2f, e);
    // 180 is nose down. Equal neighbouring keys keep the car straight, and each turn takes 0.3
    // seconds: from 1.4 as it leaves the lane, and from 2.6, around the corner it reaches at 2.7.
    drive.AddRotationKey("NextCar", 0, 180).AddRotationKey("NextCar", 1.4f, 180).AddRotationKey("NextCar", 1.7f, 270);
    drive.AddRotationKey("NextCar", 2.6f, 270).AddRotationKey("NextCar", 2.9f, 180);
    drive.AddPositionKey("DemoHand", 0, {0.3f, -1.4f, 0}).AddPositionKey("DemoHand", 1.4f, {bay1.x + 0.3f, -1.2f, 0});
    // The hand leads the way: it is at the bay by 2.6 seconds, 1.2 before the car, and rests until
    // 4.3 before sliding on to the second bay.
    drive.AddPositionKey("DemoHand", 2.6f, {bay1.x + 0.3f, bay1.y - 0.6f, 0})
        .AddPositionKey("DemoHand", 4.3f, {bay1.x + 0.3f, bay1.y - 0.6f, 0});
    drive.AddPositionKey("DemoHand", 5.2f, {bay2.x + 0.3f, bay2.y - 0.6f, 0});
    auto& clips = tutorial.AddComponent<ClipPlayer>();
    clips.AddClip(std::move(drive));
    clips.playAutomatically = true;
    tutorial.SetActive(false);
    level.Tutorial = tutorial;

    // Not parented to Tutorial, so showing or hiding that object leaves the captions alone.
    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    level.TutText1 = Caption(canvas, "TutText1", "Drive the police car into the green parking space.");
    level.TutText2 = Caption(canvas, "TutText2", "Parked! Now a new space is green. Park the next car there.");
    level.TutText3 = Caption(canvas, "TutText3", "Park every car to fill the bar and win stars!");
    level.TutorialPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {0, 150}, SceneKit::kBottom);
    level.Audio1 = SceneKit::Voice("parking_1");
    level.Audio2 = SceneKit::Voice("parking_2");
    level.Audio3 = SceneKit::Voice("parking_3");
}
}  // namespace

void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_Parking>(ActivityId::Parking);
    if (Camera* cam = refs.GetComponent<Camera>()) {
        cam->orthographicSize = 6;
        cam->backgroundColor = kTarmac;
    }
    CarPark::BuildScenery();
    level.OverallTime = 150;
    level.TimerCompletesMinigame = true;
    // The base that carsFactor multiplies: 3, 6, 12 and 12 cars for difficulties 1 to 4. A
    // multiple of three keeps the star thirds exact.
    level.maxScore = 3;
    SceneObject& levelObj = level.sceneObject();

    // Child 0 holds the play, which the tutorial hides.
    SceneObject& game = SceneObject::Create("CarParkGame", levelObj);
    CarPark::BuildBays(game, level);
    DT_Car& car = PoliceCar::Build(game, {.name = "PlayerCar", .at = Parking_Car::kEntrance, .boostEffectFirst = false});
    auto& parking = car.sceneObject().AddComponent<Parking_Car>();
    for (const char* look : kPoliceLooks) parking.CarSprites.push_back(Sprite::Load(look));
    parking.CorrectSFX = SynthSound("chime");
    level.PlayerCar = car.sceneObject();
    level.DoubleStars = Pickup(game, "DoubleStarsPowerupParking", "driving_test/pickup_double_stars", {-5.5f, -1.3f});
    level.TripleStars = Pickup(game, "TripleStarsPowerupParking", "parking/pickup_triple_stars", {5.5f, -1.3f});
    SceneObject& hud = BuildProgress(game, level);
    // Sits in the HUD but is handed to the car below, so it can only be wired up once both exist.
    SceneObject& popup = Element(hud, "CrashPopup", "driving_test/crash_popup", false, {0, 120});
    NoTouch(popup);
    Label(popup, "CrashText", "Oops!", true, {}, 110, {500, 160});
    car.CrashPopup = popup;

    BuildTutorial(level);
    // Looked up by name, so the bar has to be in the scene by this point.
    level.thisTimer = SceneObject::Find("TimerBar");
}
}  // namespace ParkingScene
