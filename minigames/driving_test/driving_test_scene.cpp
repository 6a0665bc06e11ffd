/*
 * Builds the scene in an order the parts depend on: the level first, then the car and the course
 * as its first two children, then the HUD, which hangs under the course and hands the car its
 * boost picture and crash popup, and last the tutorial. The tutorial's demonstration stands
 * outside the level object and runs from one animation clip, without touch input or physics. What
 * changes during play is passed to the level, the car or the gate board as references.
 */
#include "minigames/driving_test/driving_test_scene.h"

#include <string>

#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "minigames/driving_test/camera_manager.h"
#include "minigames/driving_test/course.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/driving_test/gate_board.h"
#include "minigames/driving_test/level_manager_driving_test.h"
#include "minigames/driving_test/police_car.h"

namespace DrivingTestScene {
namespace {
using SceneKit::Element;
using SceneKit::Label;

const Color kGrass{0.608f, 0.859f, 0.486f, 1};

SceneObject& World(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, float scale = 1, int order = 0) {
    return SceneKit::AddWorldSprite(SceneKit::WorldPicture(&parent, name, {}, {at.x, at.y, 0}, scale), art, order).sceneObject();
}

// Takes a picture out of touch raycasts, so one lying over the road is not hit by the finger that
// steers.
void NoTouch(SceneObject& o) {
    if (auto* image = o.GetComponent<Image>()) image->raycastTarget = false;
}

// Under the course, so the tutorial hides it with the course.
void BuildHud(SceneObject& course, LevelManager_DrivingTest& level, DT_Car& car) {
    SceneObject& hud = SceneKit::UICanvas("DrivingHUD", 1);
    hud.transform.SetParent(&course.transform, false);
    // The gates still to drive through, top right, clear of the timer and the home button.
    auto& board = hud.AddComponent<GateBoard>();
    board.level = level;
    for (int i = 0; i < 5; ++i) {
        // Badges stand 105 apart, from x 470 to 890; at 96 wide they do not touch, and the last
        // ends at 938.
        SceneObject& badge = Element(hud, "GateBadge" + std::to_string(i + 1), "ui/button_round_base", true,
                                     {470 + 105.0f * static_cast<float>(i), 455}, {96, 96});
        NoTouch(badge);
        SceneKit::Label(badge, "Number", std::to_string(i + 1), true, {0, 4}, 56, {90, 80});
        SceneObject& tick = Element(badge, "Tick", "ui/tick", false, {22, -22}, {60, 60});
        NoTouch(tick);
        // Both lists are filled together, so the same index in each belongs to the same gate.
        board.badges.emplace_back(badge);
        board.ticks.emplace_back(tick);
    }
    SceneObject& boost = Element(hud, "BoostScreenEffect", "driving_test/boost_screen", false, {}, {1920, 1080});
    NoTouch(boost);
    // DT_Car::Update shows this while isBoosting is set.
    car.BoostScreenEffect = boost;
    SceneObject& popup = Element(hud, "CrashPopup", "driving_test/crash_popup", false, {0, 200});
    NoTouch(popup);
    Label(popup, "CrashText", "Oops!", true, {0, 0}, 110, {500, 160});
    car.CrashPopup = popup;
}

// Below the timer bar; the script speaks each one as it shows.
SceneObject& Caption(SceneObject& parent, const std::string& name, const std::string& text) {
    return SceneKit::Caption(parent, name, text, {}, {0, -250});
}

// The demonstration: a car follows a finger down a piece of road, through a lit gate.
void BuildDemo(SceneObject& tutorial) {
    // Three 6-unit tiles make one strip from y -9 to 9.
    for (float y : {-6.0f, 0.0f, 6.0f}) World(tutorial, "DemoRoad", "driving_test/road_straight", {0, y}, 1, -20);
    World(tutorial, "DemoCone", "driving_test/cone", {1.6f, 2.6f}, 1, -5);
    World(tutorial, "DemoCone", "driving_test/cone", {-1.7f, -3.2f}, 1, -5);
    World(tutorial, "DemoGate", "driving_test/gate_01", {0, -1}, 1, -5);
    SceneObject& confetti = World(tutorial, "DemoConfetti", "driving_test/confetti", {0, -1}, 1.2f, -3);
    confetti.SetActive(false);
    SceneObject& demoCar = World(tutorial, "DemoCar", "vehicles/police_car_top", {0, 4}, PoliceCar::kScale, 20);
    demoCar.transform.localRotation = 180;
    // As a tutorial car it ignores the finger and gets no velocity, so the clip alone moves it.
    demoCar.AddComponent<DT_Car>().isTutorialCar = true;
    World(tutorial, "DemoHand", "ui/hint_hand", {0.3f, 1.5f}, 0.9f, 30);

    AnimationClip demo("Demo", 4.5f, true);
    demo.AddPositionKey("DemoCar", 0, {0, 4, 0})
        .AddPositionKey("DemoCar", 3.5f, {0, -3.5f, 0})
        .AddPositionKey("DemoCar", 4.5f, {0, -3.5f, 0});
    // The finger starts 2.8 units ahead of the car and ends 0.8 ahead, so the car follows without
    // passing it.
    demo.AddPositionKey("DemoHand", 0, {0.3f, 1.2f, 0})
        .AddPositionKey("DemoHand", 3.0f, {0.3f, -4.3f, 0})
        .AddPositionKey("DemoHand", 4.5f, {0.3f, -4.3f, 0});
    // At 2.3 seconds the car, moving 7.5 units in 3.5 seconds, is at about y -0.9, just reaching
    // the gate at -1; the gate goes and the confetti comes at that moment.
    demo.AddActiveKey("DemoGate", 0, true).AddActiveKey("DemoGate", 2.3f, false);
    demo.AddActiveKey("DemoConfetti", 0, false).AddActiveKey("DemoConfetti", 2.3f, true).AddActiveKey("DemoConfetti", 2.9f, false);
    // The keys name children, so the player has to sit on their parent.
    auto& clips = tutorial.AddComponent<ClipPlayer>();
    clips.AddClip(std::move(demo));
    clips.playAutomatically = true;
}

void BuildTutorial(LevelManager_DrivingTest& level) {
    SceneObject& tutorial = SceneObject::Create("Tutorial");
    BuildDemo(tutorial);
    // Built hidden; the demonstration clip starts by itself once the object is shown.
    tutorial.SetActive(false);
    level.Tutorial = tutorial;
    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    level.TutText1 =
        Caption(canvas, "TutText1", "This is your driving test! Hold your finger on the screen, and the police car drives to it.");
    level.TutText2 = Caption(canvas, "TutText2", "Drive into the gates in number order, and keep away from the cones!");
    level.TutText3 = Caption(canvas, "TutText3", "Then cross the finish line!");
    level.TutorialPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {0, 150}, SceneKit::kBottom);
    level.DrivingTest1 = SceneKit::Voice("driving_test_1");
    level.DrivingTest2 = SceneKit::Voice("driving_test_2");
    level.DrivingTest3 = SceneKit::Voice("driving_test_3");
    level.DrivingTest4 = SceneKit::Voice("driving_test_4");
}
}  // namespace

void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_DrivingTest>(ActivityId::DrivingTest);
    refs.sceneObject().AddComponent<CameraManager>();
    // The grass is the camera's background colour; no ground picture lies under the road.
    if (Camera* cam = refs.GetComponent<Camera>()) cam->backgroundColor = kGrass;
    // The controller's own start leaves the clock to the scene.
    level.OverallTime = 120;
    level.currentTime = level.OverallTime;
    SceneObject& levelObj = level.sceneObject();

    // Child 0 the car, child 1 the course: the tutorial hides both.
    DT_Car& car = PoliceCar::Build(levelObj, {});
    // DT_Car then moves the main camera to the car in each FixedUpdate.
    car.CameraFollow = true;
    level.player = car.sceneObject();
    SceneObject& course = SceneObject::Create("Course", levelObj);
    DrivingCourse::Build(course, level);

    BuildHud(course, level, car);
    BuildTutorial(level);
}
}  // namespace DrivingTestScene
