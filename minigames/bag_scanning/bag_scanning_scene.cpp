/*
 * Builds the whole luggage scanner level in code: the machine and its bags as world sprites, then
 * the screen controls, then the tutorial captions. Build gets the level manager from BeginLevel,
 * and the three builders store what they make in its public fields, which is how the manager
 * reaches those objects during play. Button presses travel back to it as member function calls.
 * The powered-on half of the scene, bag row included, starts inactive until the manager shows it.
 */
#include "minigames/bag_scanning/bag_scanning_scene.h"

#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames/bag_scanning/fingerprint.h"
#include "minigames/bag_scanning/level_manager_scan_bags.h"
#include "minigames/bag_scanning/scan_bags_bag.h"
#include "minigames/bag_scanning/scan_bags_rules.h"

using SceneKit::AddWorldSprite;
using SceneKit::Art;
using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;
using SceneKit::WorldPicture;

namespace BagScanningScene {
namespace {
// The bag in the scanner's window sits here, on the belt.
constexpr Vector2 kWindow{0, -2.13f};
constexpr float kScannerScale = 0.85f, kBagScale = 0.7f;
// Each bag's own look: a colour with its own shape and pattern.
const char* const kBagArt[] = {"bag_suitcase_red",    "bag_backpack_blue",  "bag_holdall_green",
                               "bag_briefcase_brown", "bag_handbag_purple", "bag_suitcase_yellow"};

// With raycastTarget off a touch passes through the picture, which matters for the hint hand that
// lies partly over the on button.
SceneObject& Picture(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, Vector2 size, bool active = true) {
    SceneObject& o = Element(parent, name, art, active, at, size);
    if (auto* image = o.GetComponent<Image>()) {
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
    return o;
}

// Sliced drawing keeps the border art at its own size, so one panel image serves boxes of
// different shapes.
SceneObject& Panel(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, Vector2 size) {
    SceneObject& o = Element(parent, name, art, true, at, size);
    if (auto* image = o.GetComponent<Image>()) {
        image->type = ImageType::Sliced;
        image->raycastTarget = false;
    }
    return o;
}

// A marker over the screen that pops up and fades away.
SceneObject& Marker(SceneObject& parent, const std::string& name, const std::string& art) {
    SceneObject& o = Picture(parent, name, art, {330, 230}, {260, 260}, false);
    auto& animator = o.AddComponent<Animator>();
    // Alpha holds at 1 until 0.9 and falls to 0 at 1.4, matching the 1.4 given to Pulse, so the
    // fade ends with the clip.
    AnimationClip clip = SceneKit::Pulse("ShowThenFade", 1.4f, 1.25f, false, "", 0.25f);
    clip.AddAlphaKey("", 0, 1).AddAlphaKey("", 0.9f, 1).AddAlphaKey("", 1.4f, 0);
    // The manager plays this state by name, so both spellings must agree.
    animator.AddState("ShowThenFade", std::move(clip));
    return o;
}

// Sorting orders stack the machine from back to front: hall -20, belt -6, scanner back -5,
// fingerprint -4, scanner front 5, beam 6. Anything new has to fit between these.
void BuildMachine(LevelManager_ScanBags& level) {
    WorldPicture(nullptr, "Hall", "bag_scanning/hall", {}, 10.0f / 10.8f).GetComponent<SpriteRenderer>()->sortingOrder = -20;
    WorldPicture(nullptr, "Belt", "bag_scanning/belt", {0, -3.2f, 0}, 10.0f / 10.8f).GetComponent<SpriteRenderer>()->sortingOrder = -6;
    SceneObject& scanner = WorldPicture(nullptr, "Scanner", "bag_scanning/scanner_back", {0, -1.55f, 0}, kScannerScale);
    scanner.GetComponent<SpriteRenderer>()->sortingOrder = -5;
    // A touch on the machine leaves a fingerprint on it.
    scanner.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {5.2f, 4}});
    SceneObject& print = WorldPicture(nullptr, "Fingerprint", "bag_scanning/fingerprint", {1.8f, -0.1f, 0}, 0.5f);
    print.GetComponent<SpriteRenderer>()->sortingOrder = -4;
    // The print is built without a parent, so the world position that Fingerprint writes into
    // localPosition puts it right under the finger.
    scanner.AddComponent<Fingerprint>().thisFingerprint = print;
    SceneObject& front = WorldPicture(nullptr, "ScannerFront", "bag_scanning/scanner_front", {0, -1.55f, 0}, kScannerScale);
    front.GetComponent<SpriteRenderer>()->sortingOrder = 5;
    // The window: a bag sliding into it shows on the screen.
    SceneObject& window = WorldPicture(nullptr, "ScannerWindow", {}, {kWindow.x, kWindow.y, 0});
    // This trigger is much narrower than the gap between bags. Window and bag colliders reach at
    // most 0.2 + 0.4 from their centres, while bags stand 3.2 apart, so two bags cannot touch it
    // at once.
    window.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {0.4f, 0.4f}, .isTrigger = true});

    // Inactive at first, so the bags beneath it do not start until MachineOn shows the area. That
    // leaves time to flag the objective bag before its Start reads the flag.
    SceneObject& area = WorldPicture(nullptr, "ScanningArea2", {}, {}, 1, false);
    level.ScanningArea2 = area;
    // The scanner's beam sweeps the window after each right bag.
    SceneObject& beam = WorldPicture(&area, "Beam", "ui/panel", {0, -1.2f, 0}, 1);
    if (auto* r = beam.GetComponent<SpriteRenderer>()) {
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {3.2f, 0.14f};
        r->color = Color{0.55f, 0.85f, 1, 0.8f};
        r->sortingOrder = 6;
    }
    auto& animator = area.AddComponent<Animator>();
    AnimationClip sweep("Scan", 1.6f, true);
    // The first and last keys match, so each repeat of the sweep joins the one before without a
    // jump.
    sweep.AddPositionKey("Beam", 0, {0, -0.8f, 0}).AddPositionKey("Beam", 0.8f, {0, -3.0f, 0}).AddPositionKey("Beam", 1.6f, {0, -0.8f, 0});
    animator.AddState("Scan", std::move(sweep));
    // Stays off until ConfirmSelection enables it, on a right bag that leaves more to find.
    animator.SetEnabled(false);

    // The row starts 3.4 to the right of the window, which keeps the first bag outside it while no
    // case is chosen.
    SceneObject& row = WorldPicture(&area, "BagsGO", {}, {kBagSpacing + 0.2f, kWindow.y, 0});
    level.BagsGO = row;
    std::vector<SpritePtr> things;
    // Loaded once and handed to all the bags, so equal things are the same sprite in each bag and
    // isCorrectBag can match them by comparing sprites.
    for (const std::string& thing : ThingNames()) things.push_back(Art("bag_scanning/item_" + thing));
    for (int i = 0; i < ScanBagsRules::kMaxBags; ++i) {
        // The 6 is the length of kBagArt and must follow it; a seventh bag, i = 6, would take the
        // first look again.
        SceneObject& bag = WorldPicture(&row, "Bag " + std::to_string(i + 1), std::string("bag_scanning/") + kBagArt[i % 6],
                                        {kBagSpacing * static_cast<float>(i), 0, 0}, kBagScale);
        bag.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Kinematic, .gravityScale = 0});
        bag.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {0.8f, 0.8f}, .isTrigger = true});
        auto& contents = bag.AddComponent<ScanBags_Bag>();
        // Each bag gets its own copy of the list, because packing erases from it.
        contents.PossibleItems = things;
        level.Bags.emplace_back(contents);
        // The row position that brings bag i into the window cancels the bag's own offset: bag 3
        // sits at 6.4 in the row, so the row moves to -6.4 and the bag lands at 0. Bags and
        // BagsPositions must stay in the same order.
        level.BagsPositions.push_back({-kBagSpacing * static_cast<float>(i), kWindow.y});
    }
}

void BuildControls(LevelManager_ScanBags& level) {
    SceneObject& canvas = SceneKit::UICanvas("ScanBagsCanvas");
    // The callbacks outlive this function, so they hold a Ref and test it at each press; a press
    // after the level is gone does nothing.
    Ref<LevelManager_ScanBags> handle = level;
    auto call = [handle](void (LevelManager_ScanBags::*op)()) {
        return [handle, op] {
            if (handle) (handle.get()->*op)();
        };
    };

    // What to look for, top left.
    SceneObject& look = Panel(canvas, "GameUI", "ui/panel", {-520, 245}, {560, 310});
    SceneKit::LightText(Label(look, "LookFor", "Find the bag with:", true, {0, 100}, 48, {520, 70}));
    Ref<SceneObject>* items[] = {&level.Item1, &level.Item2, &level.Item3};
    Ref<SceneObject>* squares[] = {&level.Square1, &level.Square2, &level.Square3};
    // The pointer arrays let one loop fill the six named fields. The squares land at x = -175, 0
    // and 175, and their pictures stay empty until AssignSearchForItems gives them sprites.
    for (int i = 0; i < 3; ++i) {
        SceneObject& square =
            Panel(look, "Square" + std::to_string(i + 1), "ui/panel", {-175.0f + 175.0f * static_cast<float>(i), -35}, {150, 150});
        *squares[i] = square;
        *items[i] = Picture(square, "Item" + std::to_string(i + 1), {}, {}, {124, 124});
    }
    level.GameUI = look;

    // The count of right bags, top right: panel, row, label.
    SceneObject& countPanel = Panel(canvas, "CountPanel", "ui/panel", {790, 455}, {260, 110});
    // The manager hides the count through the label's grandparent. Without this row between panel
    // and label, that grandparent would be the canvas and all the controls would vanish with the
    // count.
    SceneObject& countRow = Element(countPanel, "CountRow", {}, true, {}, {240, 100});
    Picture(countRow, "CountBag", "bag_scanning/bag_suitcase_red", {-60, 0}, {90, 80});
    level.BagsCount = SceneKit::LightText(Label(countRow, "BagsCount", "0/3", true, {50, 0}, 56, {140, 80}));

    // The scanner switched off, with its big on button.
    SceneObject& off = Element(canvas, "ScanningArea1", {}, true, {330, 245}, {760, 340});
    Picture(off, "ScreenOff", "bag_scanning/monitor_off", {}, {760, 340});
    level.OnBttn = ButtonElement(off, "OnBttn", "bag_scanning/button_power", call(&LevelManager_ScanBags::MachineOn), {}, {240, 240});
    level.OnBttn->AddComponent<ClipPlayer>().AddClip(SceneKit::Pulse("Glow", 1.0f, 1.08f, true));
    level.OnBttn->GetComponent<ClipPlayer>()->playAutomatically = true;
    level.ScanningArea1 = off;

    // The screen and the controls of the scanner switched on.
    SceneObject& on = Element(canvas, "ScanningArea2UI", {}, false, {}, {1920, 1080});
    Picture(on, "Screen", "bag_scanning/monitor", {330, 245}, {760, 340});
    Ref<SceneObject>* window[] = {&level.BaggedItem1, &level.BaggedItem2, &level.BaggedItem3};
    for (int i = 0; i < 3; ++i)
        *window[i] = Picture(on, "BaggedItem" + std::to_string(i + 1), {}, {100.0f + 230.0f * static_cast<float>(i), 245}, {190, 190});
    level.LeftArrow =
        ButtonElement(on, "LeftArrow", "ui/button_arrow_left", call(&LevelManager_ScanBags::PreviousCase), {-290, -430}, {180, 180});
    SceneObject& confirm = ButtonElement(on, "ConfirmButton", "bag_scanning/button_confirm", call(&LevelManager_ScanBags::ConfirmSelection),
                                         {0, -420}, {200, 200});
    level.RightArrow =
        ButtonElement(on, "RightArrow", "ui/button_arrow_right", call(&LevelManager_ScanBags::NextCase), {290, -430}, {180, 180});
    level.ScanningArea2UI = on;
    level.Tick = Marker(canvas, "Tick", "ui/tick");
    level.Cross = Marker(canvas, "Cross", "ui/cross");

    // Hints: a hand on the on button, then one by the arrows.
    auto hint = [&](const char* name, Vector2 at) {
        SceneObject& hand = Picture(canvas, name, "ui/hint_hand", at, {150, 180}, false);
        hand.AddComponent<ClipPlayer>().AddClip(SceneKit::Pulse("Point", 0.8f, 0.85f, true));
        hand.GetComponent<ClipPlayer>()->playAutomatically = true;
        return Ref<SceneObject>(hand);
    };
    level.Part1Prompt = hint("Part1Prompt", {380, 130});
    level.Part2Prompt = hint("Part2Prompt", {350, -470});
    level.thisTimer = SceneObject::Find("TimerBar");
    // Copies the refs as they stand now, so it must come after the fields it lists are set.
    // WaitForLevelComplete hides everything in it on a win.
    level.UIElements = {level.GameUI, level.LeftArrow, level.RightArrow, confirm, level.Part1Prompt, level.Part2Prompt};
}

void BuildTutorial(LevelManager_ScanBags& level) {
    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    auto caption = [&](const char* name, const char* text, const char* line, float delay = 0) {
        // All three captions share one spot, so the manager has to hide one before it shows the
        // next.
        SceneObject& plate = SceneKit::Caption(canvas, name, text, line, {0, -545});
        RectTransform::Of(plate).SetSize({1300, 160});
        if (auto* spoken = plate.GetComponent<SpokenLine>()) spoken->delay = delay;
        return Ref<SceneObject>(plate);
    };
    level.TutText1 = caption("TutText1", "Press the green button to switch the scanner on!", "scan_tut_1");
    // Spoken after the scanner's own beep as it switches on.
    level.TutText2 = caption("TutText2", "Press the arrows, and look at the screen.", "scan_tut_2", 3.8f);
    level.TutText3 = caption("TutText3", "When the screen shows all three things, press the tick!", "scan_tut_3");
    level.TutorialPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {0, -60});
}
}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. A new name also needs its matching item picture.
const std::vector<std::string>& ThingNames() {
    static const std::vector<std::string> names = {"toothbrush", "camera",    "tshirt",     "flipflop", "bottle",
                                                   "phone",      "hairbrush", "sunglasses", "sunhat",   "robot",
                                                   "bucket",     "lollipop",  "dinosaur",   "football", "shorts"};
    return names;
}

void Build() {
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_ScanBags>(ActivityId::BagScanning);
    level.OverallTime = 120;
    level.BttnPress = SceneKit::sounds.click;
    // Also the sound of the scanner switching on, in MachineOn.
    level.Correct = SceneKit::sounds.blip;
    level.Incorrect = SceneKit::sounds.fail;
    level.FindLine = SceneKit::Voice("scan_find");
    BuildMachine(level);
    BuildControls(level);
    BuildTutorial(level);
}
}  // namespace BagScanningScene
