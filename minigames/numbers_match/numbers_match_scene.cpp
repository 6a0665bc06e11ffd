/*
 * Builds the number matching level in code: the car park, the hint for the sums and the tutorial,
 * all handed to the level through its fields. Build runs first and starts the level, then
 * BuildCarPark fills the lists, in which index i stands for number i + 1 throughout. The other two
 * builders lean on that work: BuildTutorial takes the first number sprite, and BuildSumsHint adds
 * its caption behind the sums already in Additions. CarTemplate only describes a car; its lambda
 * assembles one on the root object it is given.
 */
#include "minigames/numbers_match/numbers_match_scene.h"

#include <string>

#include "content/synth.h"
#include "core/click_collider.h"
#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "core/tutorial_popup.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/numbers_match/level_manager_numbers_match.h"
#include "minigames/numbers_match/match_car.h"

using SceneKit::AddWorldSprite;
using SceneKit::WorldPicture;

namespace NumbersMatchScene {
namespace {
// Indexed like kBayX, so car i belongs to the bay at kBayX[i]. Raising kCars without adding
// entries still compiles, but leaves a null art name here and a bay at x 0 there.
const char* const kCarArt[kCars] = {"vehicles/car_red_top", "vehicles/car_blue_top", "vehicles/car_green_top", "vehicles/car_yellow_top",
                                    "vehicles/car_purple_top"};
// The bays along the bottom, clear of the corners.
constexpr float kBayX[kCars] = {-5.8f, -2.9f, 0, 2.9f, 5.8f};
constexpr float kBayY = -2.3f;
// Bays stand 2.9 apart and are 2.5 wide, which leaves 0.4 between neighbours. A car's touch area
// is 1.3 wide, so a car held between two bays can touch both at once.
constexpr Vector2 kBaySize{2.5f, 3.3f};
// Where cars may start, scattered above the bays: more places than cars, each a little turned.
struct Place {
    float x, y, degrees;
};
// Places alternate between a low line near y 1 and a high one near 2.5, with 1.7 to 1.9 between
// neighbours in x. The lowest touch area, centred at y 0.9 and turned 12 degrees, reaches down to
// about -0.3, above the bays' top edge at -0.65, so no car starts on a bay.
constexpr Place kStarts[] = {{-6.3f, 1.1f, 12}, {-4.6f, 2.5f, -10}, {-2.9f, 0.9f, 6},  {-1.2f, 2.6f, -14},
                             {0.6f, 1.0f, 10},  {2.3f, 2.6f, -6},   {4.1f, 0.9f, -12}, {6.0f, 2.3f, 8}};
constexpr Vector2 kCarTouch{1.3f, 2.2f};

// The parts of a car use orders 1 to 3, in front of the background, bays, labels and flower. The
// tutorial's pieces take kDemoOrder to kDemoOrder + 3, in front of them all.
constexpr int kBackgroundOrder = -20, kBayOrder = -8, kLabelOrder = -7, kFlowerOrder = -6, kDemoOrder = 10;

SpritePtr CarSprite(int i) { return Sprite::Load(kCarArt[i], 170); }

// One set of clips is shared by every car template. Each template's lambda holds the shared
// pointer, so the clips outlive BuildCarPark.
struct CarSounds {
    AudioClipPtr horn = SynthSound("horn"), chime = SynthSound("chime"), engine = SynthSound("engine");
};

// The lambda captures i and sounds by value, since it must still work after BuildCarPark and its
// loop have ended. A reference to either would dangle.
Prefab CarTemplate(int i, std::shared_ptr<const CarSounds> sounds) {
    return Prefab{"Car " + std::to_string(i + 1), [i, sounds](SceneObject& root) {
                      AddWorldSprite(root, {}, 1).sprite = CarSprite(i);
                      // Children in this order: the number, the exhaust (hidden at the end), the tick.
                      SceneObject& number = WorldPicture(&root, "Number", {}, {0, -0.15f, 0});
                      AddWorldSprite(number, {}, 2);
                      SceneObject& exhaust = WorldPicture(&root, "Exhaust", "numbers_match/exhaust", {0.3f, -1.15f, 0}, 0.45f);
                      auto& puff = exhaust.AddComponent<ClipPlayer>();
                      puff.AddClip(SceneKit::Pulse("Puff", 0.8f, 1.25f, true));
                      puff.playAutomatically = true;
                      // The engine sound has a source of its own on the exhaust, at half volume,
                      // apart from the plain source on the root. The car reaches it through
                      // EngineAS, set at the end.
                      auto& engine = exhaust.AddComponent<AudioSource>();
                      engine.clip = sounds->engine;
                      engine.SetVolume(0.5f);
                      SceneObject& tick = WorldPicture(&root, "Tick", {}, {0.45f, 0.75f, 0});
                      // Scale zero keeps the tick out of sight until TickPopIn plays. That clip
                      // swells it to 1.3 at 0.2 s and settles it at 1 by 0.35 s, so it stays
                      // visible afterwards.
                      tick.transform.localScale = {0, 0, 1};
                      AddWorldSprite(tick, {}, 3).sprite = Sprite::Load("ui/tick", 200);
                      AnimationClip pop("TickPopIn", 0.35f);
                      pop.AddScaleKey("", 0, {0, 0, 1}).AddScaleKey("", 0.2f, {1.3f, 1.3f, 1}).AddScaleKey("", 0.35f, {1, 1, 1});
                      tick.AddComponent<ClipPlayer>().AddClip(std::move(pop));

                      // A kinematic body so its touch area meets the bays' in the physics world.
                      root.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Kinematic, .useFullKinematicContacts = true});
                      root.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = kCarTouch});
                      root.AddComponent<AudioSource>();
                      auto& animator = root.AddComponent<Animator>();
                      animator.AddState("New State");
                      AnimationClip cheer("CarFinal", 1.0f);
                      // Both the size and the turn end on the values they begin with, 1 and 0, so
                      // the cheer does not leave the car swollen or tilted by its last swing.
                      cheer.AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.25f, {1.15f, 1.15f, 1}).AddScaleKey("", 0.5f, {1, 1, 1});
                      cheer.AddScaleKey("", 0.75f, {1.1f, 1.1f, 1}).AddScaleKey("", 1.0f, {1, 1, 1});
                      cheer.AddRotationKey("", 0, 0).AddRotationKey("", 0.25f, 6).AddRotationKey("", 0.5f, -6).AddRotationKey("", 0.75f, 4);
                      cheer.AddRotationKey("", 1.0f, 0);
                      animator.AddState("CarFinal", std::move(cheer));
                      // Switched off once its states are in place, so the animator has to be
                      // enabled before the cheer can be seen.
                      animator.SetEnabled(false);
                      auto& car = root.AddComponent<MatchCar>();
                      car.Horn = sounds->horn;
                      car.Correct = sounds->chime;
                      car.EngineAS = engine;
                  }};
}

// One pass of the loop adds one entry each to CarTemplates, numbers, Areas and Additions, which
// keeps their indices in step. An entry skipped in one list would pair later cars with the wrong
// bay.
void BuildCarPark(LevelManager_NumbersMatch& level) {
    SceneObject& background = WorldPicture(nullptr, "Background", {});
    AddWorldSprite(background, "numbers_match/car_park", kBackgroundOrder);
    level.Background = background;

    auto sounds = std::make_shared<const CarSounds>();
    SceneObject& numbers = SceneObject::Create("Numbers");
    level.Numbers = numbers;
    for (int i = 0; i < kCars; ++i) {
        const std::string n = std::to_string(i + 1);
        level.CarTemplates.push_back(CarTemplate(i, sounds));
        level.numbers.push_back(Sprite::Load("numbers_match/number_" + n, 165));

        SceneObject& bay = WorldPicture(nullptr, "Bay " + n, {}, {kBayX[i], kBayY, 0});
        AddWorldSprite(bay, "numbers_match/bay", kBayOrder);
        bay.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = kBaySize});
        level.Areas.emplace_back(bay);
        // The plain numbers hang under one parent, so they can be switched together, while each
        // sum is its own entry in Additions. A number and its sum share the same spot and order,
        // so only one of them should show at a time.
        AddWorldSprite(WorldPicture(&numbers, "Number " + n, {}, {kBayX[i], kBayY, 0}), "numbers_match/number_" + n, kLabelOrder);
        SceneObject& sum = WorldPicture(nullptr, "Sum " + n, {}, {kBayX[i], kBayY, 0}, 0.87f, false);
        AddWorldSprite(sum, "numbers_match/sum_" + n, kLabelOrder);
        level.Additions.emplace_back(sum);
    }
    for (const Place& p : kStarts) {
        SceneObject& place = SceneObject::Create("SpawnArea");
        place.transform.localPosition = {p.x, p.y, 0};
        place.transform.localRotation = p.degrees;
        level.SpawnAreas.emplace_back(place);
    }
    // A sunflower to find and tap, top right.
    SceneObject& flower = WorldPicture(nullptr, "Sunflower", {}, {8.05f, 3.3f, 0}, 0.75f);
    AddWorldSprite(flower, "numbers_match/sunflower", kFlowerOrder);
    flower.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.6f, 3.0f}});
    auto& tap = flower.AddComponent<ClickCollider>();
    tap.changeSunFlowerBool = true;
    tap.SoundOnClick = sounds->chime;
}

// Said when the sums first show, and gone once said.
void BuildSumsHint(LevelManager_NumbersMatch& level) {
    // Above the level's own controls, whose countdown bar it covers while it shows.
    SceneObject& canvas = SceneKit::UICanvas("NumbersCanvas", 15);
    // High up, over the countdown bar, so the numbers on the cars below stay in sight.
    SceneObject& hint = SceneKit::Caption(canvas, "SumsHint", "Now the spaces show sums. Add up the dots to find each car's space!",
                                          "numbers_sums", {0, -112});
    AnimationClip stay("Stay", 5);
    // The last key switches the hint off after five seconds, so no other code has to time it.
    stay.AddActiveKey("", 0, true).AddActiveKey("", 5, false);
    Clips::Add(hint, std::move(stay), true);
    // The player is used without a null check, so this line relies on Clips::Add having put one on
    // the hint.
    hint.GetComponent<ClipPlayer>()->playAutomatically = true;
    level.Additions.emplace_back(hint);
}

// The tutorial's hand drags car 1 onto its bay, over and over.
void BuildTutorial(LevelManager_NumbersMatch& level) {
    // The hand is offset from the car by kTip at both ends of the drag, from (-0.72, 0.24) to
    // (-5.52, -3.26), so it holds the same spot on the car all the way.
    constexpr Vector3 kFrom{-1.0f, 1.2f, 0}, kTo{kBayX[0], kBayY, 0};
    constexpr Vector3 kTip{0.28f, -0.96f, 0};
    SceneObject& demo = SceneObject::Create("TutorialGO");
    SceneObject& car = WorldPicture(&demo, "Car", {}, kFrom);
    AddWorldSprite(car, {}, kDemoOrder).sprite = CarSprite(0);
    // Reads the first entry of level.numbers, which must already be filled; front() on an empty
    // vector is undefined.
    AddWorldSprite(WorldPicture(&car, "Number", {}, {0, -0.15f, 0}), {}, kDemoOrder + 1).sprite = level.numbers.front();
    SceneObject& tick = WorldPicture(&car, "Tick", {}, {0.45f, 0.75f, 0});
    AddWorldSprite(tick, {}, kDemoOrder + 2).sprite = Sprite::Load("ui/tick", 200);
    SceneObject& hand = WorldPicture(&demo, "Hand", {}, kFrom + kTip);
    AddWorldSprite(hand, "ui/hint_hand", kDemoOrder + 3);
    // Each 3.6 s loop fades the hand in, drags from 0.5 to 1.9 s, pops the tick and fades the hand
    // out by 2.3 s. The remaining 1.3 s leave the parked car on view before the loop restarts.
    AnimationClip drag("Demo", 3.6f, true);
    drag.AddAlphaKey("Hand", 0, 0).AddAlphaKey("Hand", 0.3f, 1).AddAlphaKey("Hand", 2.0f, 1).AddAlphaKey("Hand", 2.3f, 0);
    drag.AddPositionKey("Hand", 0.5f, kFrom + kTip).AddPositionKey("Hand", 1.9f, kTo + kTip);
    drag.AddPositionKey("Car", 0.5f, kFrom).AddPositionKey("Car", 1.9f, kTo);
    // The second zero key, at 1.9 s, holds the tick hidden until the car arrives. Without it the
    // tick would start growing as soon as the loop begins.
    drag.AddScaleKey("Car/Tick", 0, {0, 0, 1}).AddScaleKey("Car/Tick", 1.9f, {0, 0, 1}).AddScaleKey("Car/Tick", 2.1f, {1.3f, 1.3f, 1});
    drag.AddScaleKey("Car/Tick", 2.25f, {1, 1, 1});
    // The player sits on the demo's root because the keys name their targets by path from there:
    // "Hand", "Car" and "Car/Tick". Renaming or moving those children means changing the keys too.
    auto& clips = demo.AddComponent<ClipPlayer>();
    clips.AddClip(std::move(drag));
    clips.playAutomatically = true;
    level.TutorialGO = demo;

    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    // Only this caption is given its voice line directly. The other two lines are loaded below
    // into Line1 and Line2 for the level to hold.
    level.TutText1 = SceneKit::Caption(canvas, "TutText1", "Every car has a number on it.", "numbers_tut_0");
    level.TutText2 = SceneKit::Caption(canvas, "TutText2", "Drag each car to the parking space with the same number.");
    level.TutText3 = SceneKit::Caption(canvas, "TutText3", "Not sure? Count the dots!");
    level.TutorialPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {0, -130}, SceneKit::kCentre);
    level.Line1 = SceneKit::Voice("numbers_tut_1");
    level.Line2 = SceneKit::Voice("numbers_tut_2");
}
}  // namespace

void Build() {
    auto& level = SceneKit::BeginLevel<LevelManager_NumbersMatch>(ActivityId::NumbersMatch).level;
    level.OverallTime = 60;
    level.CarsCorrect = SynthSound("fanfare");
    // Found by name, so the bar must exist by the time this runs.
    level.thisTimer = SceneObject::Find("TimerBar");
    BuildCarPark(level);
    BuildSumsHint(level);
    BuildTutorial(level);
}
}  // namespace NumbersMatchScene
