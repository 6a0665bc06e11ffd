// Builds "MinigameSelection": the drawn town with an icon for every minigame, the car wash and
// the dress-up entry, the shared minigame popup, the difficulty bubble, the two halves of the
// map with their arrows, and the town's vehicles.
#include "screens/map/map_scene.h"

#include <algorithm>
#include <array>

#include "audio/sound_manager.h"
#include "content/synth.h"
#include "core/back_key.h"
#include "core/callables.h"
#include "core/click_collider.h"
#include "core/game_manager.h"
#include "core/level_ui.h"
#include "core/menu_rank_popup.h"
#include "core/player.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "engine/color_target.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/achievements_menu.h"
#include "screens/map/map_level.h"
#include "screens/map/map_selection_menu.h"
#include "screens/map/minigame_select_audio.h"
#include "screens/map/ms_car.h"
#include "screens/map/ms_level_bubble.h"
#include "screens/map/ms_level_popup.h"
#include "screens/map/ms_popup_main.h"

using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

namespace MapScene {
namespace {
// The lower half sits this far below the upper one; the map slides it up into view.
constexpr float kLowerHalf = -10.8f;
// The town art is 19.2 units wide; drawn to fill the camera's 17.8.
constexpr float kTownScale = 0.926f;
constexpr Color kLockedTint{0.55f, 0.55f, 0.6f, 1};
// Where each slot's icon stands on the town, in world units; the lower half is around kLowerHalf.
constexpr std::array<Vector2, Activities::kSlotCount> kIconAt = {{
    {-6.6f, 2.4f},
    {-3.3f, 3.0f},
    {-1.5f, 1.1f},
    {1.9f, 3.2f},
    {4.7f, 2.0f},
    {7.0f, -0.4f},
    {4.0f, -1.6f},
    {1.2f, -3.0f},
    {1.0f, kLowerHalf - 1.5f},
    {4.3f, kLowerHalf - 2.6f},
    {6.2f, kLowerHalf + 2.6f},
}};

// A picture in the world (behind the interface).
SceneObject& Picture(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, float z = 0, float scale = 1,
                     bool active = true) {
    return SceneKit::WorldPicture(&parent, name, art, {at.x, at.y, z}, scale, active);
}

// Colours every picture (any colour target) of one object.
void Tint(SceneObject& obj, Color colour) {
    for (auto& c : obj.Components())
        if (auto* target = dynamic_cast<ColorTarget*>(c.get())) target->SetColor(colour);
}

// The rank that unlocks a slot; slots beyond the last rank come with the last one.
const Rank* RankAt(int rankId) {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->Ranks.empty() || rankId < 1) return nullptr;
    return gm->Ranks[static_cast<size_t>(std::min(rankId, static_cast<int>(gm->Ranks.size())) - 1)];
}

// A row of difficulty stars with their labels and padlocks, spread across the popup.
struct StarRow {
    SceneObject* row;
    std::vector<SceneObject*> stars, texts, locks;
};
StarRow MakeRow(SceneObject& panel, int levels, int firstStar) {
    static const char* kNames[3][3] = {{"PLAY", "", ""}, {"EASY", "HARD", ""}, {"EASY", "MEDIUM", "HARD"}};
    StarRow r{&Element(panel, "Diff" + std::to_string(levels), {}, false, {0, -60}, {900, 260}), {}, {}, {}};
    for (int k = 0; k < levels; ++k) {
        float x = (static_cast<float>(k) - (static_cast<float>(levels) - 1) / 2) * 240;
        std::string id = "Diff" + std::to_string(levels) + "_";
        SceneObject& slot = Element(*r.row, id + "Slot" + std::to_string(k + 1), "ui/star_empty", true, {x, 40}, {160, 160});
        SceneObject& star = Element(slot, "Star" + std::to_string(firstStar + k), "ui/star", true, {}, {160, 160});
        Widgets::SetImageEnabled(&star, false);
        // An unselected star hides its picture, so a clear patch over it takes the touch.
        Element(star, "TouchArea" + std::to_string(firstStar + k), {}, true, {}, {170, 170}).AddComponent<Image>().color = {1, 1, 1, 0};
        star.AddComponent<MS_LevelPopup>().ClickSound = SynthSound("blip");
        SceneObject& text = Label(*r.row, id + "Text" + std::to_string(k + 1), kNames[levels - 1][k], true, {x, -80}, 44, {230, 60});
        // An open level's name is white: a dark edge keeps it readable on the cream popup.
        if (auto* words = text.GetComponent<Text>()) words->outlineColor = Color{0.16f, 0.2f, 0.45f, 1};
        SceneObject& lock = Element(*r.row, id + "Lock" + std::to_string(k + 1), "ui/padlock", false, {x, 40}, {110, 110});
        r.stars.push_back(&star);
        r.texts.push_back(&text);
        r.locks.push_back(&lock);
    }
    return r;
}

struct Popup {
    MS_PopupMain* main;
    StarRow one, two, three;
};

Popup BuildPopup(ReferenceManager& refs) {
    SceneObject& canvas = SceneKit::UICanvas("PopupCanvas", 30);
    // A dim layer that also takes every tap meant for the town under the popup.
    SceneObject& blackout = Element(canvas, "LevelBlackout", {}, false, {}, {4000, 4000});
    blackout.AddComponent<Image>().color = {0, 0, 0, 0.55f};
    refs.LevelBlackout = blackout;

    SceneObject& popupObj = Element(canvas, "LevelPopup", "map/popup_frame", false, {0, -10}, {1000, 720});
    auto& popup = popupObj.AddComponent<MS_PopupMain>();
    popupObj.AddComponent<AudioSource>();
    popup.SoundOnPlay = SynthSound("siren");
    popup.DialogueOnPlay = SceneKit::Voice("map_play");
    popup.SoundOnClose = SynthSound("pop");
    refs.LevelPopup = popupObj;
    refs.LevelName = Label(popupObj, "LevelNameText", "", true, {0, 300}, 60, {800, 80});
    refs.LevelImage = Element(popupObj, "LevelImageIcon", {}, true, {-330, 130}, {200, 200});
    refs.LevelDesc = Label(popupObj, "LevelDescText", "", true, {90, 140}, 40, {560, 140});

    SceneObject& unlocked = Element(popupObj, "Unlocked", {}, true, {}, {1000, 720});
    Popup p{&popup, MakeRow(unlocked, 1, 6), MakeRow(unlocked, 2, 4), MakeRow(unlocked, 3, 1)};
    popup.Unlocked = unlocked;
    popup.Diff1 = *p.one.row;
    popup.Diff2 = *p.two.row;
    popup.Diff3 = *p.three.row;
    popup.Star1 = *p.three.stars[0];
    popup.Star2 = *p.three.stars[1];
    popup.Star3 = *p.three.stars[2];
    popup.Star4 = *p.two.stars[0];
    popup.Star5 = *p.two.stars[1];
    popup.Star6 = *p.one.stars[0];

    SceneObject& locked = Element(popupObj, "Locked", {}, false, {}, {1000, 720});
    popup.Locked = locked;
    popup.RankIcon = Element(locked, "UnlockRankIcon", {}, true, {-250, -40}, {180, 180});
    popup.RankName = Label(locked, "UnlockRankName", "", true, {-250, -170}, 40, {400, 60});
    popup.starsToUnlockMinigame = Label(locked, "StarsToUnlock", "", true, {170, -90}, 36, {560, 130});
    Element(locked, "BigPadlock", "ui/padlock", true, {170, 60}, {130, 130});

    Ref<MS_PopupMain> handler = popup;
    popup.PlayBttn = ButtonElement(popupObj, "PlayBttn", "ui/button_play",
                                   [handler] {
                                       if (handler) handler->ChangeScene();
                                   },
                                   {0, -280});
    popup.PlayUnlimitedBttn = ButtonElement(popupObj, "PlayUnlimitedBttn", "ui/button_unlimited",
                                            [handler] {
                                                if (handler) handler->ChangeSceneUnlimited("Match Sweets");
                                            },
                                            {260, -280});
    popup.PlayUnlimitedBttn->SetActive(false);
    ButtonElement(popupObj, "CloseBttn", "ui/button_close",
                  [handler] {
                      if (handler) handler->ClosePopup();
                  },
                  {440, 300}, {120, 120});
    // The first-time hint: a hand pointing at play.
    popup.Mask = Element(popupObj, "PlayHint", "ui/hint_hand", false, {110, -360}, {130, 130});
    if (auto* image = popup.Mask->GetComponent<Image>()) image->raycastTarget = false;
    return p;
}

void WirePanels(Map_Level& level, const Popup& p) {
    level.Diff1 = *p.one.row;
    level.Diff1_Star1 = *p.one.stars[0];
    level.Diff1_Text1 = *p.one.texts[0];
    level.Diff1_Lock1 = *p.one.locks[0];
    level.Diff2 = *p.two.row;
    level.Diff2_Star1 = *p.two.stars[0];
    level.Diff2_Star2 = *p.two.stars[1];
    level.Diff2_Text1 = *p.two.texts[0];
    level.Diff2_Text2 = *p.two.texts[1];
    level.Diff2_Lock1 = *p.two.locks[0];
    level.Diff2_Lock2 = *p.two.locks[1];
    level.Diff3 = *p.three.row;
    level.Diff3_Star1 = *p.three.stars[0];
    level.Diff3_Star2 = *p.three.stars[1];
    level.Diff3_Star3 = *p.three.stars[2];
    level.Diff3_Text1 = *p.three.texts[0];
    level.Diff3_Text2 = *p.three.texts[1];
    level.Diff3_Text3 = *p.three.texts[2];
    level.Diff3_Lock1 = *p.three.locks[0];
    level.Diff3_Lock2 = *p.three.locks[1];
    level.Diff3_Lock3 = *p.three.locks[2];
}

void BuildIcon(Map_SelectionMenu& map, SceneObject& town, const Activity& m, const Popup& popup) {
    const std::string n = std::to_string(m.slot);
    SceneObject& icon = Picture(town, "MapIcon" + n, m.mapIcon, kIconAt[static_cast<size_t>(m.slot - 1)]);
    Tint(icon, kLockedTint);
    // Locked until the map's layout says otherwise; going back up enables every area again.
    icon.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 1.0f, .isTrigger = true}).SetEnabled(false);
    icon.AddComponent<AudioSource>();
    auto& level = icon.AddComponent<Map_Level>();
    level.lvlID = m.slot;
    level.LevelName = m.title;
    level.LevelDescription = m.description;
    level.LevelImage = SceneKit::Art(m.mapIcon);
    level.SceneName = Activities::SceneToOpen(m);
    level.hasUnlimited = m.unlimited;
    level.showNewGMPopupWhenCommissioner = m.unlimited;
    level.SoundOnClick = SynthSound("click");
    level.IntroLine = SceneKit::Voice(m.introLine);
    level.RankToUnlock = RankAt(m.slot);
    WirePanels(level, popup);

    SceneObject& outline = Picture(icon, "Outline" + n, "map/icon_outline", {}, 0.05f, 1, false);
    Picture(outline, "Glow" + n, {}, {});
    Picture(outline, "NewBadge" + n, "ui/star", {0.75f, 0.75f}, -0.05f, 0.35f);
    Picture(outline, "HintHand" + n, "ui/hint_hand", {0.8f, -0.9f}, -0.05f, 0.6f);
    map.lvlOutlines.push_back(outline);
    map.lvlLocks.push_back(Picture(icon, "Lock" + n, "map/lock_overlay", {}, -0.02f));
    if (m.unlimited) level.newGMPopup = Picture(icon, "NewModeBadge", "ui/button_unlimited", {-0.8f, 0.8f}, -0.05f, 0.35f, false);

    // One star for each level done, in a small row above the icon.
    SceneObject& bubble = Picture(icon, "LevelBubble" + n, {}, {0, 1.15f}, -0.03f);
    auto& stars = bubble.AddComponent<MS_LevelBubble>();
    stars.thisLvl = m.slot;
    stars.Star1 = Picture(bubble, "BubbleStar1_" + n, "ui/star", {-0.45f, 0}, 0, 0.3f, false);
    stars.Star2 = Picture(bubble, "BubbleStar2_" + n, "ui/star", {0, 0.12f}, 0, 0.3f, false);
    stars.Star3 = Picture(bubble, "BubbleStar3_" + n, "ui/star", {0.45f, 0}, 0, 0.3f, false);
}

void BuildVehicles(SceneObject& town) {
    // Each drives along its own street: the green car is drawn from above, nose up, so it
    // drives up the lower half's left-hand road.
    struct Vehicle {
        const char* name;
        const char* art;
        Vector2 at;
        float scale;
        Vector2 drive;
    };
    constexpr Vehicle kVehicles[] = {
        {"PoliceCar", "vehicles/police_car", {-4.2f, -3.9f}, 0.45f, {1.5f, 0}},
        {"Bus", "vehicles/bus", {5.8f, 4.1f}, 0.4f, {1.5f, 0}},
        {"Helicopter", "vehicles/helicopter", {-8.0f, 0.4f}, 0.4f, {1.5f, 0}},
        {"GreenCar", "vehicles/car_green_top", {-4.85f, kLowerHalf - 4.3f}, 0.5f, {0, 1.5f}},
    };
    for (const Vehicle& v : kVehicles) {
        SceneObject& car = Picture(town, v.name, v.art, v.at, -0.01f, v.scale);
        // A short drive along the street and back, or a happy bounce on the spot.
        AnimationClip drive("DriveBy", 2.5f);
        drive.AddPositionKey("", 0, {v.at.x, v.at.y, -0.01f})
            .AddPositionKey("", 1.25f, {v.at.x + v.drive.x, v.at.y + v.drive.y, -0.01f})
            .AddPositionKey("", 2.5f, {v.at.x, v.at.y, -0.01f});
        AnimationClip bounce("Bounce", 0.8f);
        bounce.AddScaleKey("", 0, {v.scale, v.scale, 1})
            .AddScaleKey("", 0.4f, {v.scale * 1.1f, v.scale * 0.9f, 1})
            .AddScaleKey("", 0.8f, {v.scale, v.scale, 1});
        Clips::Add(car, std::move(drive));
        Clips::Add(car, std::move(bounce));
        car.AddComponent<MS_Car>().anims = {"DriveBy", "Bounce"};
    }
    SceneObject& sounds = SceneObject::Create("TownSounds", town);
    sounds.AddComponent<AudioSource>();
    sounds.AddComponent<MinigameSelectAudio>().CarSounds = {SynthSound("horn"), SynthSound("siren")};
}

// An arrow between the halves: a world tap target that calls the map by name.
SceneObject& Arrow(SceneObject& town, const char* name, const char* art, Vector2 at, const char* operation) {
    SceneObject& arrow = Picture(town, name, art, at, -0.5f, 0.8f);
    arrow.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.8f, .isTrigger = true});
    auto& tap = arrow.AddComponent<ClickCollider>();
    tap.CallFunction = true;
    tap.FunctionName = operation;
    tap.SoundOnClick = SynthSound("whoosh");
    return arrow;
}
}  // namespace

void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    refs.sceneObject().AddComponent<AudioSource>();
    SceneKit::TransitionStar(refs);

    SceneObject& root = SceneObject::Create("Map");
    auto& map = root.AddComponent<Map_SelectionMenu>();
    Clips::Add(root, "MoveToBottom", 1.0f);
    Clips::Add(root, "MoveToTop", 1.0f);
    map.UnlockedColour = {1, 1, 1, 1};
    SceneObject& town = SceneObject::Create("Town", root);
    map.Town = town;
    map.lowerMapShift = -kLowerHalf;
    Picture(town, "TownUpper", "map/town_upper", {}, 1, kTownScale);
    Picture(town, "TownLower", "map/town_lower", {0, kLowerHalf}, 1, kTownScale);

    Popup popup = BuildPopup(refs);
    popup.main->MapSelect = map;
    map.LevelMenu = popup.main->sceneObject();
    for (const Activity& a : Activities::All())
        if (a.slot != 0) BuildIcon(map, town, a, popup);

    // The car wash, on the lower half, with its prompt until it has been played once.
    const Activity& carWashActivity = Activities::Get(ActivityId::CarWash);
    SceneObject& carWash = Picture(town, "CarWashIcon", carWashActivity.mapIcon, {-5.6f, kLowerHalf + 1.4f});
    map.CarWash = carWash;
    map.CarWashLock = Picture(carWash, "CarWashLock", "map/lock_overlay", {}, -0.02f, 1, false);
    map.CarWashPrompt = Picture(carWash, "CarWashPrompt", "ui/speech_bubble", {1.6f, 1.4f}, -0.05f, 0.4f, false);
    // An empty bubble looks unfinished: it holds a play sign, "come and play here".
    Picture(*map.CarWashPrompt, "CarWashPromptPlay", "ui/button_play", {0, 0.3f}, -0.01f, 1.1f);
    map.CarWashPopup = Picture(carWash, "CarWashPopup", {}, {0, 1.4f}, -0.05f, 1, false);
    carWash.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 1.0f, .isTrigger = true});
    auto& toCarWash = carWash.AddComponent<ClickCollider>();
    toCarWash.changeScene = true;
    toCarWash.SceneName = carWashActivity.scene;
    toCarWash.SoundOnClick = SynthSound("click");

    // The dress-up entry: its first tap ends the map's dress-up tutorial.
    const Activity& dressUp = Activities::Get(ActivityId::DressUp);
    SceneObject& dress = Picture(town, "DressUpEntry", dressUp.mapIcon, {-6.4f, -1.6f}, 0, 0.9f);
    dress.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.8f, .isTrigger = true});
    auto& toDressUp = dress.AddComponent<ClickCollider>();
    toDressUp.changeScene = true;
    toDressUp.SceneName = dressUp.scene;
    toDressUp.disableFirstTime = true;
    toDressUp.SoundOnClick = SynthSound("click");
    map.CustomisationCollider = dress;
    // Shut like a minigame not open yet until the rank opens it.
    map.CustomisationLock = Picture(dress, "DressUpEntryLock", "map/lock_overlay", {}, -0.02f, 0.8f, false);
    // The player's officer, in the outfit of the dress-up, just out of the dressing room: it
    // waves as the map opens and giggles when touched.
    SceneObject& officer = PlayerCharacter::InWorld(&town, "MapOfficer", {-6.5f, -3.55f, -0.02f}, 0.2f, 0);
    PlayerCharacter::StartIn(officer, "Wave");
    PlayerCharacter::Touchable(officer);

    map.DownArrow = Arrow(town, "DownArrow", "ui/button_arrow_down", {0, -4.1f}, "MoveToBottomMap");
    map.UpArrow = Arrow(town, "UpArrow", "ui/button_arrow_up", {0, kLowerHalf + 4.1f}, "MoveToTopMap");
    BuildVehicles(town);

    // The interface over the map: home, the star counter, the bubbles and the tutorial.
    SceneObject& hud = SceneKit::UICanvas("MapUI", 10);
    auto& ui = hud.AddComponent<UIManager>();
    hud.AddComponent<AudioSource>();
    ui.Sound = SynthSound("click");
    // Kept small and high beside home, clear of the icons near the top-left of the town.
    SceneObject& counter = Element(hud, "StarCounter", "ui/button_pill_base", true, {-600, 462}, {300, 104});
    Element(counter, "StarIcon", "ui/star", true, {-100, 0}, {88, 88});
    ui.StarsAmount = Label(counter, "StarsAmount", "0000", true, {35, 0}, 50, {180, 76});
    Ref<UIManager> hudHandler = ui;
    // Home goes back to the hub.
    ButtonElement(hud, "HomeButton", "ui/button_home",
                  [hudHandler] {
                      if (hudHandler) hudHandler->ReturnHome();
                  },
                  {-840, 440}, {140, 140});

    // Right beside the sweets icon, so the news is read as that minigame's.
    SceneObject& bubble = Element(hud, "DifficultySpeechBubble", "map/difficulty_bubble", false, {-435, 225}, {300, 216});
    Label(bubble, "DifficultyText", "A harder level is open!", true, {0, -140}, 36, {420, 60});
    bubble.AddComponent<SpokenLine>().line = SceneKit::Voice("difficulty_bubble");
    map.DifficultySpeechBubble = bubble;
    map.AchievementMask = Element(hud, "AchievementMask", "ui/hint_hand", false, {760, 320}, {130, 130});

    SceneObject& tutorial = Element(hud, "DressUpTutorial", {}, false, {-420, -60}, {600, 300});
    tutorial.AddComponent<AudioSource>();
    Element(tutorial, "TutorialBubble", "ui/speech_bubble", true, {40, 60}, {520, 220});
    Label(tutorial, "TutorialText", "Tap the wardrobe to get dressed!", true, {60, 80}, 40, {440, 80});
    Element(tutorial, "TutorialHand", "ui/hint_hand", true, {-210, -160}, {130, 130});
    for (auto& part : tutorial.transform.Children())
        if (auto* image = part->sceneObject().GetComponent<Image>()) image->raycastTarget = false;
    map.Tutorial = tutorial;
    map.TutorialQueue1 = SceneKit::Voice("map_tutorial_1");
    map.TutorialQueue2 = SceneKit::Voice("map_tutorial_2");
    map.TapOnScreen = SceneKit::Voice("map_tap_on_screen");
    map.FoundBottomMap = SceneKit::Voice("map_found_bottom");

    Menu_Achievements& menu = AchievementsMenuUI::Build(refs);
    if (SceneObject* button = refs.AchievementsButton.get()) {
        Clips::Add(*button, SceneKit::Pulse("AchievementBttnShimmer", 0.6f, 1.15f));
        map.AchievmentButton = *button;
    }
    map.AchMenu = menu.MenuBody;
    map.RankPopup = LevelUI::RankUpPopup(refs);
    map.AchievementAlert = LevelUI::AchievementAlertObject(refs);

    // Back closes the open popup (the minigame's, the achievements, the rank-up), else goes home.
    auto& back = root.AddComponent<BackKey>();
    Ref<MS_PopupMain> levelPopup = *popup.main;
    Ref<Menu_Achievements> achievements = menu;
    Ref<Menu_RankPopup> rankUp = *map.RankPopup->GetComponent<Menu_RankPopup>();
    back.popups = {{map.LevelMenu,
                    [levelPopup] {
                        if (levelPopup) levelPopup->ClosePopup();
                    }},
                   {map.AchMenu,
                    [achievements] {
                        if (achievements) achievements->ChangeMenuState();
                    }},
                   {map.RankPopup, [rankUp] {
                        if (rankUp) rankUp->Close();
                    }}};
    back.back = [hudHandler] {
        if (hudHandler) hudHandler->ReturnHome();
    };
}

void RegisterCallables() {
    Callables::Register<Map_SelectionMenu>("MoveToBottomMap", &Map_SelectionMenu::MoveToBottomMap);
    Callables::Register<Map_SelectionMenu>("MoveToTopMap", &Map_SelectionMenu::MoveToTopMap);
}
}  // namespace MapScene
