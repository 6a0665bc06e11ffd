/*
 * Builds the hidden items level in code. Build begins the level and sets its 90 seconds, then the
 * cupboard, the box, the card and the tutorial are made in turn, each storing in the level the
 * objects it will need. One list of thing names supplies the pictures, the spoken lines and the
 * looks an item may take. The last step finds the timer bar and the count by name, so the card has
 * to exist by then.
 */
#include "minigames/hidden_items/hidden_items_scene.h"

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
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/hidden_items/hi_item.h"
#include "minigames/hidden_items/hi_spawner.h"
#include "minigames/hidden_items/hidden_items_rules.h"
#include "minigames/hidden_items/level_manager_hidden_items.h"

using SceneKit::AddWorldSprite;
using SceneKit::Art;
using SceneKit::Element;
using SceneKit::Label;
using SceneKit::WorldPicture;

namespace HiddenItemsScene {
namespace {
// The cupboard is drawn at this scale, its centre here; its shelves' places in its own pixels.
constexpr float kScale = 0.9f;
// World units, unlike the shelf numbers below, which CupboardPoint converts.
constexpr Vector2 kCupboard{-3.2f, -0.95f};
// Pixel y grows downwards, so 200 is the top shelf. A larger kShelves would fill the extra entries
// with 0, above that shelf, so a new shelf needs its own number here.
constexpr float kShelfY[kShelves] = {200, 440, 680};
// The third place, 222 + 2 x 184, lands on 590, the middle column in CupboardPoint.
constexpr float kFirstPlaceX = 222, kPlaceSpacing = 184;
constexpr Vector2 kBox{5.6f, -1.6f};

// Pixel (590, 430) falls on kCupboard, 100 pixels make one unit before scaling, and y is flipped.
// The first place on the top shelf, (222, 200), becomes (-6.512, 1.12).
Vector3 CupboardPoint(float px, float py) { return {kCupboard.x + kScale * (px - 590) / 100, kCupboard.y + kScale * (430 - py) / 100, 0}; }

std::string ThingArt(const std::string& thing) { return "hidden_items/item_" + thing; }

// One thing: its picture, the fades, its sounds, a touch area that also feels the box, and the
// two markers it shows when dropped.
Prefab ItemTemplate(const std::vector<SpritePtr>& looks) {
    // The looks are captured by copy, so the template stays usable after the caller's list is
    // gone.
    return Prefab{"Item", [looks](SceneObject& root) {
                      // The picture is blank until the spawner picks one, and the order 5 holds
                      // until the item's first Update replaces it.
                      AddWorldSprite(root, "", 5);
                      auto& clips = root.AddComponent<ClipPlayer>();
                      // HI_Spawner and HI_Item play these by name. The length of FadeOut also sets
                      // when a dropped item is destroyed, so a longer fade keeps it around longer.
                      AnimationClip in("FadeIn", HiddenItemsRules::kFadeSeconds), out("FadeOut", HiddenItemsRules::kFadeSeconds);
                      in.AddAlphaKey("", 0, 0).AddAlphaKey("", HiddenItemsRules::kFadeSeconds, 1);
                      out.AddAlphaKey("", 0, 1).AddAlphaKey("", HiddenItemsRules::kFadeSeconds, 0);
                      clips.AddClip(std::move(in));
                      clips.AddClip(std::move(out));
                      root.AddComponent<AudioSource>();
                      // Trigger callbacks need a body on one side, and the box has none.
                      // Kinematic, because the drag sets the position directly and physics must
                      // not move the item.
                      root.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.type = BodyType::Kinematic, .gravityScale = 0});
                      root.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.5f, 1.5f}, .isTrigger = true});
                      auto& item = root.AddComponent<HI_Item>();
                      item.ObjectiveSprites = looks;
                      // Cross and tick share one spot, as a drop shows just one of them.
                      item.Cross = WorldPicture(&root, "Cross", "ui/cross", {0.45f, -0.45f, 0}, 0.6f, false);
                      item.Tick = WorldPicture(&root, "Tick", "ui/tick", {0.45f, -0.45f, 0}, 0.6f, false);
                      item.Correct = SceneKit::sounds.blip;
                      item.Incorrect = SceneKit::sounds.fail;
                  }};
}

void BuildCupboard(LevelManager_HiddenItems& level) {
    // The room at -20, the cupboard at -10, the glow at 1 and the box at 2 all stay below 5, the
    // lowest order an item can take, so a dragged thing is drawn in front of them.
    WorldPicture(nullptr, "Room", "hidden_items/room", {}, 10.0f / 10.8f).GetComponent<SpriteRenderer>()->sortingOrder = -20;
    SceneObject& cupboard = WorldPicture(nullptr, "Cupboard", "hidden_items/cupboard", {kCupboard.x, kCupboard.y, 0}, kScale);
    cupboard.GetComponent<SpriteRenderer>()->sortingOrder = -10;
    level.CupboardCollider = cupboard.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {10, 8}});

    std::vector<SpritePtr> looks;
    for (const std::string& thing : ThingNames()) {
        looks.push_back(Art(ThingArt(thing)));
        // The key is the sprite's address, so a line can be found only through a sprite from this
        // list. The spawners and the items both get copies of the list that point to the same
        // sprites.
        level.FindLines[looks.back().get()] = SceneKit::Voice("hi_find_" + thing);
    }
    Prefab item = ItemTemplate(looks);
    int n = 0;
    for (float y : kShelfY)
        for (int i = 0; i < kPlacesPerShelf; ++i) {
            // Numbered from 1, left to right and then down the shelves, the same order as in
            // Spawners. The place has no picture of its own; what is seen there is the item it
            // holds.
            SceneObject& place = WorldPicture(nullptr, "Place " + std::to_string(++n), {},
                                              CupboardPoint(kFirstPlaceX + kPlaceSpacing * static_cast<float>(i), y), kScale);
            auto& spawner = place.AddComponent<HI_Spawner>();
            spawner.PossibleSpawns = looks;
            spawner.Item = item;
            level.Spawners.emplace_back(place);
        }
}

void BuildBox(LevelManager_HiddenItems& level) {
    // The glow behind the box pulses, faster while a thing is held, to say where it goes.
    SceneObject& glow = WorldPicture(nullptr, "BackgroundFlash", "hidden_items/glow", {kBox.x, kBox.y, 0}, kScale);
    glow.GetComponent<SpriteRenderer>()->sortingOrder = 1;
    auto& animator = glow.AddComponent<Animator>();
    AnimationClip flash = SceneKit::Pulse("Flash", 1.2f, 1.12f, true);
    // The alpha starts and ends at one half, so the cycle repeats without a jump.
    flash.AddAlphaKey("", 0, 0.5f).AddAlphaKey("", 0.6f, 1).AddAlphaKey("", 1.2f, 0.5f);
    animator.AddState("Flash", std::move(flash));
    level.BackgroundFlash = glow;
    // HI_Item looks for exactly this name when something enters or leaves its trigger.
    SceneObject& box = WorldPicture(nullptr, "DropCollider", "hidden_items/evidence_box", {kBox.x, kBox.y, 0}, kScale);
    box.GetComponent<SpriteRenderer>()->sortingOrder = 2;
    // A trigger reports overlap without pushing. A thing counts as in the box as soon as the two
    // areas touch; it need not be wholly inside.
    box.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {4.6f, 3.4f}, .isTrigger = true});
}

void BuildCard(LevelManager_HiddenItems& level) {
    SceneObject& canvas = SceneKit::UICanvas("HiddenItemsCanvas");
    SceneObject& card = Element(canvas, "TargetCard", "ui/panel", true, {605, 227}, {440, 420});
    if (auto* image = card.GetComponent<Image>()) {
        image->type = ImageType::Sliced;
        // The card is only for looking at, so it must not catch touches meant for the things in
        // the world.
        image->raycastTarget = false;
    }
    SceneKit::LightText(Label(card, "FindThis", "Find this!", true, {0, 150}, 56, {400, 80}));
    // Until the first thing is drawn (and all through the tutorial) the card shows the teddy.
    SceneObject& picture = Element(card, "HiddenItem", ThingArt("teddy"), true, {0, 0}, {220, 220});
    if (auto* image = picture.GetComponent<Image>()) {
        // The things have different shapes; this fits them into the 220 square without stretching.
        image->preserveAspect = true;
        image->raycastTarget = false;
    }
    level.HiddenItem = picture;
    // Build looks this object up by the name "Count" to hide it in the tutorial.
    SceneObject& count = SceneKit::LightText(Label(card, "Count", "0/3", true, {0, -160}, 64, {300, 90}));
    level.Count = count;
}

// The tutorial's hand carries a wrong thing into the box (a cross), then the right one (a tick).
void BuildTutorial(LevelManager_HiddenItems& level) {
    SceneObject& tutorial = SceneObject::Create("TutorialGO");
    level.TutorialGO = tutorial;
    // Items are drawn at 1000 at most, so 1001 puts the mask over the whole cupboard. The demo
    // things at 1002, their markers at 1003 and the hand at 1004 stay bright above it.
    SceneObject& mask = WorldPicture(&tutorial, "Mask", "ui/panel", {kCupboard.x, kCupboard.y, 0}, 1, false);
    if (auto* r = mask.GetComponent<SpriteRenderer>()) {
        r->drawMode = SpriteDrawMode::Sliced;
        r->size = {10.6f, 7.7f};
        r->color = Color{0.1f, 0.1f, 0.2f, 0.55f};
        r->sortingOrder = 1001;
    }
    level.Mask = mask;
    // The fifth place on the top shelf, about (0.11, 1.12) in the world; the right thing is at the
    // fourth place on the second shelf, about (-1.54, -1.04).
    const Vector3 wrongAt = CupboardPoint(kFirstPlaceX + 4 * kPlaceSpacing, kShelfY[0]);
    const Vector3 rightAt = CupboardPoint(kFirstPlaceX + 3 * kPlaceSpacing, kShelfY[1]);
    const Vector3 inBox{kBox.x, kBox.y + 0.3f, 0};
    // Makes a plain picture without HI_Item, so it cannot be dragged, and returns its hidden
    // marker, not the thing. The marker's first letter picks the art: C gives the cross, another
    // letter the tick.
    auto demo = [&](const char* name, const char* thing, Vector3 at, const char* marker) {
        SceneObject& o = WorldPicture(&tutorial, name, ThingArt(thing), at, kScale);
        o.GetComponent<SpriteRenderer>()->sortingOrder = 1002;
        SceneObject& m =
            WorldPicture(&o, marker, std::string("ui/") + (marker[0] == 'C' ? "cross" : "tick"), {0.45f, -0.45f, 0}, 0.6f, false);
        m.GetComponent<SpriteRenderer>()->sortingOrder = 1003;
        return &m;
    };
    level.Cross = *demo("DemoWrongThing", "banana", wrongAt, "Cross");
    level.Tick = *demo("DemoRightThing", "teddy", rightAt, "Tick");

    // The picture hangs below the hand's point so the fingertip rests on what it carries.
    SceneObject& hand = WorldPicture(&tutorial, "tutorialHand", {}, wrongAt, 1, false);
    WorldPicture(&hand, "Hand", "ui/hint_hand", {0.28f, -0.96f, 0}).GetComponent<SpriteRenderer>()->sortingOrder = 1004;
    auto& clips = hand.AddComponent<ClipPlayer>();
    const Vector3 start{wrongAt.x + 1.5f, wrongAt.y - 2, 0};
    AnimationClip first("HiddenItemTutorial", 6);
    // The hand reaches the wrong thing at 1.5 seconds, rests on it until 5 and is in the box at 6.
    // These keys move the hand alone, not the thing under it.
    first.AddPositionKey("", 0, start).AddPositionKey("", 1.5f, wrongAt).AddPositionKey("", 5, wrongAt).AddPositionKey("", 6, inBox);
    AnimationClip second("HiddenItemTutorialPart2", 3.1f);
    // Starts in the box, where the first part ended, so the hand does not jump between the two. It
    // rests on the right thing from 1.2 to 1.6 seconds and is back in the box at 3.
    second.AddPositionKey("", 0, inBox).AddPositionKey("", 1.2f, rightAt).AddPositionKey("", 1.6f, rightAt).AddPositionKey("", 3.0f, inBox);
    clips.AddClip(std::move(first));
    clips.AddClip(std::move(second));
    level.tutorialHand = hand;

    SceneObject& canvas = SceneKit::UICanvas("TutorialCanvas", 5);
    // Captions above the cupboard, the popup low over it: the card and the box stay in sight.
    auto caption = [&](const char* name, const char* text, const char* line = "") {
        // The plate's first child is taken to be its text and is sized to leave a margin of 30 at
        // the sides and 10 above and below.
        SceneObject& plate = SceneKit::Caption(canvas, name, text, line, {-215, -115});
        RectTransform::Of(plate).SetSize({1060, 190});
        RectTransform::Of(plate.transform.GetChild(0).sceneObject()).SetSize({1000, 170});
        return Ref<SceneObject>(plate);
    };
    level.TutText1 = caption("TutText1", "Look at the picture. Find it in the cupboard!");
    level.TutText2 = caption("TutText2", "Drag it into the box!");
    // The tick's half is Line2, spoken when the tick shows.
    level.TutText3 = caption("TutText3", "A cross means try again. A tick means you found it!", "hi_tut_cross");
    level.TutorialPopup = SceneKit::TutorialPopupPanel(canvas, level.slot, {-340, -240});
    level.Line1 = SceneKit::Voice("hi_tut_1");
    level.Line2 = SceneKit::Voice("hi_tut_2");
}
}  // namespace

// Built on the first call and shared afterwards. A name is also part of its picture's and its
// voice line's asset name, so a new or renamed thing needs both. The card and the tutorial name
// "teddy" and "banana" directly.
const std::vector<std::string>& ThingNames() {
    static const std::vector<std::string> names = {"torch",     "whistle", "handcuffs", "teddy",   "key",         "police_hat", "badge",
                                                   "magnifier", "radio",   "notebook",  "ball",    "toy_car",     "apple",      "banana",
                                                   "mug",       "book",    "umbrella",  "glasses", "alarm_clock", "bell",       "duck",
                                                   "boot",      "drum",    "trumpet",   "pencil",  "sock",        "cone",       "boat"};
    return names;
}

void Build() {
    // Comes first because the builders below write into the level it returns.
    auto [refs, level] = SceneKit::BeginLevel<LevelManager_HiddenItems>(ActivityId::HiddenItems);
    level.OverallTime = 90;
    BuildCupboard(level);
    BuildBox(level);
    BuildCard(level);
    BuildTutorial(level);
    // The tutorial has no clock and no finds to count.
    level.ObjectsToDisableForTutorial = {SceneObject::Find("TimerBar"), SceneObject::Find("Count")};
}
}  // namespace HiddenItemsScene
