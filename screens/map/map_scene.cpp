// Builds "MinigameSelection": the drawn town with an icon for every minigame, the car wash and
// the dress-up entry, the shared minigame popup, the difficulty bubble, the two halves of the
// map with their arrows, and the town's vehicles.
#include "screens/map/map_scene.h"

#include <algorithm>
#include <array>

#include "audio/sound_manager.h"
#include "content/synth.h"
#include "core/click_collider.h"
#include "core/game_manager.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_manager.h"
#include "screens/achievements_menu.h"
#include "screens/map/map_button.h"
#include "screens/map/map_level.h"
#include "screens/map/map_selection_menu.h"
#include "screens/map/minigame_select_audio.h"
#include "screens/map/ms_car.h"
#include "screens/map/ms_level_bubble.h"
#include "screens/map/ms_level_popup.h"
#include "screens/map/ms_popup_main.h"

using SceneKit::Element;
using SceneKit::Label;

namespace MapScene {
namespace {
// The lower half sits this far below the upper one; the map slides it up into view.
constexpr float kLowerHalf = -10.8f;
constexpr Color kLockedTint{0.55f, 0.55f, 0.6f, 1};
constexpr float kPopupZ = -5, kBlackoutZ = -4, kOverMapZ = -1;

struct Minigame {
    int slot;
    const char* title;
    const char* description;
    const char* scene;
    Vector2 at;  // on the town; the lower half is below kLowerHalf / 2
    bool unlimited;
};
constexpr std::array<Minigame, GameManager::kSlotCount> kMinigames = {{
    {1, "Sweet Match", "Pop chains of yummy sweets!", "Level 1 - Match 3", {-6.6f, 2.4f}, true},
    {2, "Hidden Items", "Find the things hidden in the cupboard.", "Level 2 - Hidden Items", {-3.6f, 3.3f}, false},
    {3, "Jigsaw", "Put the picture back together.", "Level 3 - Jigsaw", {-1.5f, 1.1f}, false},
    {4, "Colour Cars", "Send every car to its own colour lane.", "Level 4 - Match Colours", {1.9f, 3.2f}, false},
    {5, "Number Parking", "Park each car on its number.", "Level 5 - Match Numbers", {4.7f, 2.0f}, false},
    {6, "CCTV", "Unlock the cameras and find the missing person.", "Level 6 - CCTV", {7.0f, -0.4f}, false},
    {7, "Bag Scanner", "Find the bag with the three things in it.", "Level 7 - Scan Bags", {4.0f, -1.6f}, false},
    {8, "Face Paint", "Paint a face with your finger.", "Level 8 - Face Paint", {1.2f, -3.0f}, false},
    {9, "Driving Test", "Drive the police car round the cones.", "Level 9 - Scene", {-1.9f, kLowerHalf + 2.4f}, false},
    {10, "Parking", "Park the cars in their bays.", "Level 10 - Parking", {2.4f, kLowerHalf + 1.0f}, false},
    {11, "Chase", "Run and jump to catch the robber!", "Level 11 - Runner", {6.2f, kLowerHalf + 2.6f}, false},
}};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

SceneObject& At(SceneObject& obj, Vector2 p, float z = 0, float scale = 1) {
    obj.transform.localPosition = {p.x, p.y, z};
    obj.transform.localScale = {scale, scale, 1};
    return obj;
}

// A button the finger can press: its action, its sprite and a touch area the size of the sprite.
SceneObject& Button(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, float z,
                    std::function<void()> onClick, float scale = 1) {
    SceneObject& o = At(SceneKit::ButtonElement(parent, name, art, std::move(onClick)), at, z, scale);
    SpritePtr s = Widgets::GetSprite(&o);
    o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = s ? s->WorldSize() : Vector2{1.6f, 1.6f}});
    o.AddComponent<MapButton>();
    return o;
}

// A spoken line of assets/voice/lines.tsv by its id.
AudioClipPtr Voice(const std::string& id, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = id;
    clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(clip->sampleRate)), 0.0f);
    return clip;
}

// The rank that unlocks a slot; slots beyond the last rank come with the last one.
const Rank* RankAt(int rankId) {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->Ranks.empty() || rankId < 1) return nullptr;
    return gm->Ranks[static_cast<size_t>(std::min(rankId, static_cast<int>(gm->Ranks.size())) - 1)];
}

// A row of difficulty stars with their names, labels and padlocks, spread across the popup.
struct StarRow {
    SceneObject* row;
    std::vector<SceneObject*> stars, texts, locks;
};
StarRow MakeRow(SceneObject& panel, int levels, int firstStar) {
    static const char* kNames[3][3] = {{"PLAY", "", ""}, {"EASY", "HARD", ""}, {"EASY", "MEDIUM", "HARD"}};
    StarRow r{&At(Element(panel, "Diff" + std::to_string(levels), {}, false), {0, -0.3f}), {}, {}, {}};
    for (int k = 0; k < levels; ++k) {
        float x = (static_cast<float>(k) - (static_cast<float>(levels) - 1) / 2) * 2.2f;
        std::string id = "Diff" + std::to_string(levels) + "_";
        SceneObject& star = At(Element(*r.row, "Star" + std::to_string(firstStar + k), "ui/star"), {x, 0.3f}, 0, 0.8f);
        Element(star, "StarEmpty", "ui/star_empty");
        Widgets::SetImageEnabled(&star, false);
        star.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.6f, 1.6f}});
        star.AddComponent<MS_LevelPopup>().ClickSound = SynthSound("blip");
        SceneObject& text = At(Label(*r.row, id + "Text" + std::to_string(k + 1), kNames[levels - 1][k]), {x, -0.8f});
        SceneObject& lock = At(Element(*r.row, id + "Lock" + std::to_string(k + 1), "ui/padlock", false), {x, 0.3f}, -0.1f, 0.6f);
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
    SceneObject& blackout = At(Element(SceneObject::Create("LevelBlackoutRoot"), "LevelBlackout", {}, false), {0, 0}, kBlackoutZ);
    Widgets::SetColor(&blackout, {0, 0, 0, 0.55f});
    // Swallows taps so the town under the popup stays still.
    blackout.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {40, 40}});
    refs.LevelBlackout = blackout;

    SceneObject& popupObj = SceneObject::Create("LevelPopup");
    popupObj.SetActive(false);
    At(popupObj, {0, 0}, kPopupZ);
    auto& popup = popupObj.AddComponent<MS_PopupMain>();
    popupObj.AddComponent<SoundSource>();
    popup.SoundOnPlay = SynthSound("siren");
    popup.DialogueOnPlay = Voice("map_play", 1.2f);
    popup.SoundOnClose = SynthSound("pop");
    refs.LevelPopup = popupObj;
    At(Element(popupObj, "PopupFrame", "map/popup_frame"), {0, 0}, 0.1f, 0.95f);
    refs.LevelName = At(Label(popupObj, "LevelNameText", ""), {0, 2.9f});
    refs.LevelImage = At(Element(popupObj, "LevelImageIcon"), {-3.2f, 0.9f}, 0, 0.8f);
    refs.LevelDesc = At(Label(popupObj, "LevelDescText", ""), {0.9f, 1.2f});

    SceneObject& unlocked = Element(popupObj, "Unlocked");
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

    SceneObject& locked = Element(popupObj, "Locked", {}, false);
    popup.Locked = locked;
    popup.RankIcon = At(Element(locked, "UnlockRankIcon"), {-2.2f, -0.4f}, 0, 0.8f);
    popup.RankName = At(Label(locked, "UnlockRankName", ""), {-2.2f, -1.6f});
    popup.starsToUnlockMinigame = At(Label(locked, "StarsToUnlock", ""), {1.6f, -0.6f});
    At(Element(locked, "BigPadlock", "ui/padlock"), {1.6f, 0.9f}, 0, 0.6f);

    Ref<MS_PopupMain> handler = popup;
    popup.PlayBttn = Button(popupObj, "PlayBttn", "ui/button_play", {0, -2.6f}, -0.1f, [handler] { if (handler) handler->ChangeScene(); });
    popup.PlayUnlimitedBttn = Button(popupObj, "PlayUnlimitedBttn", "ui/button_unlimited", {2.6f, -2.6f}, -0.1f,
                                     [handler] { if (handler) handler->ChangeSceneUnlimited("Match Sweets"); }, 0.8f);
    popup.PlayUnlimitedBttn->SetActive(false);
    Button(popupObj, "CloseBttn", "ui/button_close", {4.3f, 3.0f}, -0.1f, [handler] { if (handler) handler->ClosePopup(); }, 0.6f);
    // The first-time hint: a hand over the play button.
    popup.Mask = At(Element(popupObj, "PlayHint", "ui/hint_hand", false), {0.8f, -3.3f}, -0.2f, 0.7f);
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

void BuildIcon(Map_SelectionMenu& map, SceneObject& town, const Minigame& m, const Popup& popup) {
    const std::string n = std::to_string(m.slot);
    SceneObject& icon = At(Element(town, "MapIcon" + n, "map/icon_slot" + Two(m.slot)), m.at);
    Widgets::SetColor(&icon, kLockedTint);
    // Locked until the map's layout says otherwise; going back up enables every area again.
    icon.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 1.0f}).SetEnabled(false);
    icon.AddComponent<SoundSource>();
    auto& level = icon.AddComponent<Map_Level>();
    level.lvlID = m.slot;
    level.LevelName = m.title;
    level.LevelDescription = m.description;
    level.LevelImage = SceneKit::Art("map/icon_slot" + Two(m.slot));
    level.SceneName = m.scene;
    level.hasUnlimited = m.unlimited;
    level.showNewGMPopupWhenCommissioner = m.unlimited;
    level.SoundOnClick = SynthSound("click");
    level.RankToUnlock = RankAt(m.slot);
    WirePanels(level, popup);

    SceneObject& outline = At(Element(icon, "Outline" + n, "map/icon_outline", false), {0, 0}, 0.05f);
    Element(outline, "Glow" + n);
    At(Label(outline, "NewLabel" + n, "NEW!"), {0, 1.2f}, -0.05f);
    At(Element(outline, "HintHand" + n, "ui/hint_hand"), {0.8f, -0.9f}, -0.05f, 0.6f);
    map.lvlOutlines.push_back(outline);
    map.lvlLocks.push_back(At(Element(icon, "Lock" + n, "map/lock_overlay"), {0, 0}, -0.02f));

    if (m.unlimited) level.newGMPopup = At(Label(icon, "NewModeLabel", "NEW: play for ever!", false), {0, -1.3f}, -0.05f);

    // One star for each level done, in a small bubble above the icon.
    SceneObject& bubble = At(Element(icon, "LevelBubble" + n), {0.9f, 0.9f}, -0.03f, 0.3f);
    auto& stars = bubble.AddComponent<MS_LevelBubble>();
    stars.thisLvl = m.slot;
    stars.Star1 = At(Element(bubble, "BubbleStar1_" + n, "ui/star", false), {-1.2f, 0});
    stars.Star2 = At(Element(bubble, "BubbleStar2_" + n, "ui/star", false), {0, 0.4f});
    stars.Star3 = At(Element(bubble, "BubbleStar3_" + n, "ui/star", false), {1.2f, 0});
}

void BuildVehicles(SceneObject& town) {
    struct Vehicle { const char* name; const char* art; Vector2 at; float scale; };
    constexpr Vehicle kVehicles[] = {
        {"PoliceCar", "vehicles/police_car", {-4.2f, -3.9f}, 0.45f},
        {"Bus", "vehicles/bus", {5.8f, 4.1f}, 0.4f},
        {"Helicopter", "vehicles/helicopter", {-8.0f, 0.4f}, 0.4f},
        {"GreenCar", "vehicles/car_green_top", {0.0f, kLowerHalf - 3.6f}, 0.5f},
    };
    for (const Vehicle& v : kVehicles) {
        SceneObject& car = At(Element(town, v.name, v.art), v.at, -0.01f, v.scale);
        Clips::Add(car, "DriveBy", 2.5f);
        Clips::Add(car, "Bounce", 0.8f);
        car.AddComponent<MS_Car>().anims = {"DriveBy", "Bounce"};
    }
    SceneObject& sounds = Element(town, "TownSounds");
    sounds.AddComponent<SoundSource>();
    sounds.AddComponent<MinigameSelectAudio>().CarSounds = {SynthSound("horn"), SynthSound("siren")};
}
}  // namespace

void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    refs.sceneObject().AddComponent<SoundSource>();
    SceneKit::TransitionStar(refs);

    SceneObject& root = SceneObject::Create("Map");
    auto& map = root.AddComponent<Map_SelectionMenu>();
    Clips::Add(root, "MoveToBottom", 1.0f);
    Clips::Add(root, "MoveToTop", 1.0f);
    map.UnlockedColour = {1, 1, 1, 1};
    SceneObject& town = Element(root, "Town");
    map.Town = town;
    map.lowerMapShift = -kLowerHalf;
    At(Element(town, "TownUpper", "map/town_upper"), {0, 0}, 1);
    At(Element(town, "TownLower", "map/town_lower"), {0, kLowerHalf}, 1);

    Popup popup = BuildPopup(refs);
    popup.main->MapSelect = map;
    map.LevelMenu = popup.main->sceneObject();
    for (const Minigame& m : kMinigames) BuildIcon(map, town, m, popup);

    // The car wash, on the lower half: its prompt until it has been played once.
    SceneObject& carWash = At(Element(town, "CarWashIcon", "map/icon_carwash"), {-5.6f, kLowerHalf + 1.4f});
    map.CarWash = carWash;
    map.CarWashLock = At(Element(carWash, "CarWashLock", "map/lock_overlay", false), {0, 0}, -0.02f);
    map.CarWashPrompt = At(Element(carWash, "CarWashPrompt", "ui/speech_bubble", false), {1.6f, 1.4f}, -0.05f, 0.4f);
    Label(*map.CarWashPrompt, "CarWashPromptText", "Wash the police car!");
    map.CarWashPopup = At(Element(carWash, "CarWashPopup", {}, false), {0, 1.4f}, -0.05f);

    // The dress-up entry: the first tap ends the map's dress-up tutorial.
    SceneObject& dress = At(Element(town, "DressUpEntry", "ui/button_dressup"), {-6.4f, -1.6f}, 0, 0.9f);
    dress.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.8f});
    auto& toDressUp = dress.AddComponent<ClickCollider>();
    toDressUp.changeScene = true;
    toDressUp.SceneName = "Customisation";
    toDressUp.disableFirstTime = true;
    toDressUp.SoundOnClick = SynthSound("click");
    map.CustomisationCollider = dress;

    SceneObject& tutorial = At(Element(town, "DressUpTutorial", {}, false), {-6.4f, -1.6f}, kOverMapZ);
    tutorial.AddComponent<SoundSource>();
    At(Element(tutorial, "TutorialHand", "ui/hint_hand"), {0.7f, -0.7f}, 0, 0.7f);
    At(Element(tutorial, "TutorialBubble", "ui/speech_bubble"), {2.6f, 1.6f}, 0.01f, 0.5f);
    At(Label(tutorial, "TutorialText", "Tap here to get dressed!"), {2.6f, 1.7f});
    map.Tutorial = tutorial;
    map.TutorialQueue1 = Voice("map_tutorial_1", 2.5f);
    map.TutorialQueue2 = Voice("map_tutorial_2", 2.0f);
    map.TapOnScreen = Voice("map_tap_on_screen", 2.0f);
    map.FoundBottomMap = Voice("map_found_bottom", 2.0f);

    Ref<Map_SelectionMenu> handler = map;
    map.DownArrow = Button(town, "DownArrow", "ui/button_arrow_down", {0, -4.0f}, kOverMapZ,
                           [handler] { if (handler) handler->MoveToBottomMap(); }, 0.7f);
    map.UpArrow = Button(town, "UpArrow", "ui/button_arrow_up", {0, kLowerHalf + 4.0f}, kOverMapZ,
                         [handler] { if (handler) handler->MoveToTopMap(); }, 0.7f);

    SceneObject& bubble = At(Element(root, "DifficultySpeechBubble", "map/difficulty_bubble", false), {-3.0f, -0.6f}, kOverMapZ, 0.6f);
    At(Label(bubble, "DifficultyText", "A harder level is open!"), {0, -0.2f}, -0.01f);
    map.DifficultySpeechBubble = bubble;
    map.AchievementMask = At(Element(root, "AchievementMask", "ui/hint_hand", false), {7.2f, 3.0f}, kOverMapZ, 0.6f);

    BuildVehicles(town);

    // The interface over the map: home, the star counter, the achievements menu.
    SceneObject& hud = SceneObject::Create("MapUI");
    auto& ui = hud.AddComponent<UIManager>();
    hud.AddComponent<SoundSource>();
    SceneObject& counter = At(Element(hud, "StarCounter", "ui/star_counter"), {-5.0f, 4.3f}, kOverMapZ);
    Element(counter, "StarIcon", "ui/star");
    ui.StarsAmount = Label(counter, "StarsAmount", "0000");
    Ref<UIManager> hudHandler = ui;
    Button(hud, "HomeButton", "ui/button_home", {-8.0f, 4.1f}, kOverMapZ, [hudHandler] { if (hudHandler) hudHandler->ReturnHome(); }, 0.6f);

    Menu_Achievements& menu = AchievementsMenuUI::Build(refs);
    if (SceneObject* button = refs.AchievementsButton.get()) {
        At(*button, {8.0f, 4.1f}, kOverMapZ, 0.6f);
        button->AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.6f, 1.6f}});
        button->AddComponent<MapButton>();
        map.AchievmentButton = *button;
    }
    map.AchMenu = menu.MenuBody;
    map.RankPopup = LevelUI::RankUpPopup(refs);
    map.AchievementAlert = LevelUI::AchievementAlertObject(refs);
}

void Register() { SceneCatalogue::Register(kSceneName, Build); }
}  // namespace MapScene
