#include "minigames/runner/runner_scene.h"

#include <string>

#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "minigames/runner/level_manager_runner.h"
#include "minigames/runner/moving_platform.h"
#include "minigames/runner/runner_art.h"
#include "minigames/runner/runner_character.h"
#include "minigames/runner/runner_player.h"
#include "minigames/runner/runner_themes.h"

using RunnerThemes::kFloorTop;
using RunnerThemes::kOfficerX;
using SceneKit::Element;
using SceneKit::Label;
using SceneKit::LightText;
using SceneKit::Picture;

namespace RunnerScene {
namespace {
// A big round control that acts the moment it is touched, with its name under it.
SceneObject& Control(SceneObject& canvas, const std::string& name, const std::string& art, const std::string& word, Vector2 at) {
    SceneObject& o = Element(canvas, name, art, true, at, {260, 260});
    o.AddComponent<Button>();
    o.AddComponent<Runner_Bttn>();
    SceneObject& label = LightText(Label(o, name + "Word", word, true, {0, -160}, 52, {300, 70}));
    label.GetComponent<Text>()->raycastTarget = false;
    return o;
}

// Child 0 of the level: the jump button in the middle of the left half, dash in the right half,
// low, clear of the corners; the dash's coloured face fills back round as it recharges.
void BuildControls(SceneObject& levelObject, LevelManager_Runner& level, Runner_Player& player) {
    SceneObject& canvas = SceneKit::UICanvas("RunnerControls", 8);
    canvas.transform.SetParent(&levelObject.transform);
    Ref<Runner_Player> officer = player;
    SceneObject& jump = Control(canvas, "JumpButton", "runner/button_jump", "Jump", {-420, -320});
    jump.GetComponent<Button>()->onClick.AddListener([officer] {
        if (officer) officer->Jump();
    });
    SceneObject& dash = Control(canvas, "DashButton", "runner/button_dash", "Dash", {420, -320});
    dash.GetComponent<Button>()->onClick.AddListener([officer] {
        if (officer) officer->Dash(1);
    });
    // While it recharges the button greys out and its colour sweeps back round.
    dash.GetComponent<Button>()->colors.disabledColor = Color{0.55f, 0.55f, 0.6f, 1};
    SceneObject& fill = Element(dash, "DashFill", "runner/button_dash");
    fill.GetComponent<RectTransform>()->Stretch();
    auto* face = fill.GetComponent<Image>();
    face->type = ImageType::Filled;
    face->fillMethod = FillMethod::Radial360;
    face->fillOrigin = FillOrigin::RadialTop;
    face->raycastTarget = false;
    fill.AddComponent<Button>();
    level.JumpButton = jump;
    level.DashButton = dash;
    player.JumpBttn = jump;
    player.DashBttn = dash;
    player.dashBttn = fill;
}

// Child 1: the stars collected, top right. The counter's panel is its text's great-grandparent.
void BuildStarCounter(SceneObject& levelObject, Runner_Player& player) {
    SceneObject& canvas = SceneKit::UICanvas("RunnerStars", 8);
    canvas.transform.SetParent(&levelObject.transform);
    SceneObject& panel = SceneKit::Anchor(Element(canvas, "StarCounter", "ui/panel", true, {-190, -100}, {300, 140}), SceneKit::kTopRight);
    panel.GetComponent<Image>()->type = ImageType::Sliced;
    SceneObject& row = Element(panel, "StarRow", {}, true, {}, {280, 120});
    Picture(row, "StarIcon", "runner/star_pickup", {-70, 0}, {110, 110});
    SceneObject& box = Element(row, "StarBox", {}, true, {50, 0}, {150, 110});
    player.starText = Label(box, "StarText", "0", true, {}, 72, {150, 110});
}

// Child 2: how far the chase has come, top middle: the officer's face moves along the bar
// towards the robber's at its end.
SceneObject& BuildChaseBar(SceneObject& levelObject) {
    SceneObject& canvas = SceneKit::UICanvas("RunnerChase", 8);
    canvas.transform.SetParent(&levelObject.transform);
    SceneObject& bar = Element(canvas, "ChaseBar", "ui/timer_bar_back", true, {-40, 455}, {800, 64});
    bar.GetComponent<Image>()->raycastTarget = false;
    auto& slider = bar.AddComponent<Slider>();
    slider.interactable = false;
    // The fill picture keeps its shape; the growing rectangle only uncovers it.
    SceneObject& shown = Element(bar, "ChaseFillArea");
    shown.AddComponent<RectMask2D>();
    auto* area = shown.GetComponent<RectTransform>();
    area->Stretch();
    SceneObject& fill = Picture(shown, "ChaseFill", "ui/timer_bar_fill", {400, 0}, {800, 64});
    SceneKit::Anchor(fill, {0, 0.5f});
    slider.fillRect = *area;
    SceneObject& track = Element(bar, "ChaseTrack");
    track.GetComponent<RectTransform>()->Stretch();
    slider.handleRect = *Picture(track, "ChaseOfficer", "character/head", {}, {96, 96}).GetComponent<RectTransform>();
    Picture(bar, "ChaseRobber", "runner/robber_icon", {470, 0}, {120, 120});
    return bar;
}

void BuildTutorial(LevelManager_Runner& level) {
    SceneObject& tutorial = SceneObject::Create("Tutorial");
    RunnerThemes::TownBackground(tutorial);
    // A long floor, so the officer keeps running however long the popup waits for a finger.
    Ref<MovingPlatform>* plats[] = {&level.Plat1, &level.Plat2, &level.Plat3, &level.Plat4};
    for (int i = 0; i < 4; ++i) {
        SceneObject& p = SceneObject::Create("TutorialPlatform" + std::to_string(i + 1), tutorial);
        p.transform.localPosition = {-12 + 20 + 40.0f * static_cast<float>(i), kFloorTop - 1.5f, 0};
        RunnerThemes::TownFloor(p, 5);
        auto& mover = p.AddComponent<MovingPlatform>();
        mover.xKillPosition = -60;
        *plats[i] = mover;
    }
    // A cone the scripted dash carries the officer straight through: it starts at x = 15.5 and has
    // come to x = 2 when the dash begins at 4.5 s.
    RunnerArt::Picture(level.Plat1->sceneObject(), "TutorialCone", "runner/town_cone", {7.5f, 1.5f + 0.75f, 0}, RunnerArt::kObstacleOrder);
    Runner_Player& tutor =
        RunnerCharacter::BuildOfficer(&tutorial, "TutorialCharacter", {kOfficerX, kFloorTop + RunnerCharacter::kFeet, 0});
    level.TutorialCharacter = tutor.sceneObject();
    RunnerCharacter::BuildRobber(&tutorial, "TutorialRobber", {RunnerThemes::kRobberX, kFloorTop + RunnerCharacter::kRobberFeet, 0},
                                 RunnerThemes::kRobberX);

    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 12);
    canvas.transform.SetParent(&tutorial.transform);
    level.TutText1 = SceneKit::Caption(canvas, "TutText1", "Tap JUMP to hop over things in your way!");
    // Where the real buttons will be (the caption's plate sits 210 above the middle).
    Picture(*level.TutText1, "TutJumpPicture", "runner/button_jump", {-420, -530}, {240, 240});
    Picture(*level.TutText1, "TutJumpFinger", "ui/hint_hand", {-360, -600}, {150, 150});
    level.TutText2 = SceneKit::Caption(canvas, "TutText2", "Tap DASH to zoom right through them!");
    Picture(*level.TutText2, "TutDashPicture", "runner/button_dash", {420, -530}, {240, 240});
    Picture(*level.TutText2, "TutDashFinger", "ui/hint_hand", {480, -600}, {150, 150});
    level.TutText3 = SceneKit::Caption(canvas, "TutText3", "Collect the stars and catch the robber!");
    // Either side of the popup that follows.
    Picture(*level.TutText3, "TutStarPicture", "runner/star_pickup", {-560, -330}, {180, 180});
    Picture(*level.TutText3, "TutRobberPicture", "runner/robber_icon", {560, -330}, {180, 180});
    level.TutorialPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {0, -90});
    level.Audio1 = SceneKit::Voice("runner_tut_1");
    level.Audio2 = SceneKit::Voice("runner_tut_2");
    level.Tutorial = tutorial;
    tutorial.SetActive(false);
}
}  // namespace

void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_Runner>(ActivityId::Runner);
    if (Camera* cam = refs.GetComponent<Camera>()) cam->backgroundColor = Color{0.75f, 0.9f, 1, 1};
    // Surviving to the end is the win; the tutorial's course runs at this gentle pace.
    level.TimerCompletesMinigame = true;
    level.GameSpeed = 3;
    level.OverallTime = 30;
    level.trippedUI = refs.TryAgainScreen;
    // The chase bar stands in for the countdown bar.
    if (SceneObject* countdown = SceneObject::Find("TimerBar")) countdown->SetActive(false);
    // The run ends by a bump, not by the clock.
    if (level.LoseText) {
        if (auto* words = level.LoseText->GetComponentInChildren<Text>(true)) words->text = "Oops!";
        level.LoseText->AddComponent<SpokenLine>().line = SceneKit::Voice("runner_tripped");
    }

    level.Themes = RunnerThemes::Build();
    Runner_Player& player = RunnerCharacter::BuildOfficer(nullptr, "Character", {kOfficerX, kFloorTop + RunnerCharacter::kFeet, 0});
    level.character = player.sceneObject();
    SceneObject& robber = RunnerCharacter::BuildRobber(
        nullptr, "Criminal", {RunnerThemes::kRobberX, kFloorTop + RunnerCharacter::kRobberFeet, 0}, kOfficerX + 1.9f);
    robber.SetActive(false);
    level.Criminal = robber;
    level.CriminalChildAnim = robber.transform.Find("CriminalHop/CriminalChildAnim")->sceneObject();

    SceneObject& levelObject = level.sceneObject();
    BuildControls(levelObject, level, player);
    BuildStarCounter(levelObject, player);
    level.thisTimer = BuildChaseBar(levelObject);
    player.TimerBttn = level.thisTimer;
    player.Home = SceneObject::Find("HomeButton");
    BuildTutorial(level);
}
}  // namespace RunnerScene
