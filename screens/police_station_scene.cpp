// Builds "PoliceStation": the hub with its greeters, the door to the town map, the dressing
// room, home, the star counter and the achievements menu.
#include "audio/sound_manager.h"
#include "core/activities.h"
#include "core/back_key.h"
#include "core/click_collider.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "core/scene_names.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/physics/collider2d.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "screens/achievements_menu.h"
#include "screens/police_station.h"

using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

namespace PoliceStationScene {
namespace {
struct Greeter {
    const char* name;
    const char* art;
    const char* line;
    const char* voice;
};
// Each greeter's words, written in its bubble and said in its own voice.
constexpr Greeter kGreeters[] = {
    {"Officer Kestrel", "station/greeter_01", "Welcome to the police station! Tap the door to go out on patrol.", "ps_character_1"},
    {"The Chief", "station/greeter_02", "Hello, officer! The town needs your help today.", "ps_character_2"},
    {"Kess the Kestrel", "station/greeter_03", "Squawk! Let's go and find some clues!", "ps_character_3"},
};
// The room's art is 19.2 units wide; it is drawn to fill the camera's 17.8.
constexpr float kRoomScale = 0.926f;
}  // namespace

void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneObject& room = SceneKit::WorldPicture(nullptr, "StationRoom", "station/hub_background", {}, kRoomScale);
    SceneKit::WorldPicture(nullptr, "Desk", "station/desk", {-0.5f, -2.2f, 0});

    // The blue door at the room's right edge leads out to the town; the change routine aims
    // the loading scene at the map.
    SceneObject& door = SceneObject::Create("MapDoor", room);
    door.transform.localPosition = {8.9f, 0, 0};
    door.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.6f, 4.9f}, .isTrigger = true});
    // Before the tap target: a tap during the greeting ends it, so the door answers at once.
    auto& doorSkip = door.AddComponent<EndGreetingOnTap>();
    auto& toMap = door.AddComponent<ClickCollider>();
    toMap.changeScene = true;
    toMap.SceneName = SceneNames::kLoading;
    toMap.SoundOnClick = SceneKit::sounds.click;

    SceneObject& hud = SceneKit::UICanvas("StationUI", 10);
    auto& ui = hud.AddComponent<UIManager>();
    hud.AddComponent<AudioSource>();
    ui.Sound = SceneKit::sounds.click;
    // The rank badge rides at the end of the star pill, so it reads as part of the counter.
    SceneObject& counter = Element(hud, "StarCounter", "ui/button_pill_base", true, {-680, 440}, {460, 120});
    Element(counter, "StarIcon", "ui/star", true, {-165, 0}, {100, 100});
    ui.StarsAmount = Label(counter, "StarsAmount", "0000", true, {-15, 0}, 56, {200, 80});
    Element(counter, "RankIcon", "ranks/rank_none", true, {160, 0}, {110, 110});
    Ref<UIManager> handler = ui;
    // Home goes back to the main menu.
    ButtonElement(hud, "HomeButton", "ui/button_home",
                  [handler] {
                      if (handler) handler->ReturnHome();
                  },
                  {-860, 300});
    // The wardrobe opens the dressing room straight away, as the map's entry does: the level
    // menus' dress-up operation does nothing while the dress-up's tutorial is due, and that
    // tutorial runs in the dressing room. It hangs on the left wall, clear of the bottom corners.
    SceneObject& wardrobe = Element(hud, "DressUpButton", "ui/button_dressup", true, {-860, 70});
    wardrobe.AddComponent<Button>();  // pressed, it shows it
    auto& wardrobeSkip = wardrobe.AddComponent<EndGreetingOnTap>();
    auto& wardrobeLock = wardrobe.AddComponent<WardrobeLock>();
    auto& dress = wardrobe.AddComponent<ClickCollider>();
    dress.changeScene = true;
    dress.SceneName = Activities::Get(ActivityId::DressUp).scene;
    wardrobeLock.wayIn = dress;
    wardrobeLock.padlock = Element(wardrobe, "DressUpLock", "ui/padlock", true, {50, -50}, {90, 90});
    wardrobeLock.padlock->GetComponent<Graphic>()->raycastTarget = false;
    wardrobeLock.Update();
    // Once the child has control, a glow and a pointing hand show the way out.
    // The glow rings the door itself; the hand rests on its lower half, pointing up into it.
    toMap.MapOutline = Element(hud, "DoorGlow", "map/icon_outline", false, {875, 0}, {170, 500});
    toMap.MapFinger = Element(hud, "DoorHint", "ui/hint_hand", false, {885, -150});
    for (SceneObject* o : {toMap.MapOutline.get(), toMap.MapFinger.get()})
        if (auto* g = o->GetComponent<Graphic>()) g->raycastTarget = false;

    SceneObject& station = SceneObject::Create("Level");
    auto& level = station.AddComponent<LevelManager_Station>();
    doorSkip.station = level;
    wardrobeSkip.station = level;
    int index = 0;
    for (const Greeter& g : kGreeters) {
        SceneObject& who = SceneObject::Create(g.name);
        who.transform.localPosition = {-3.5f, -1.4f, 0};
        SceneKit::WorldPicture(&who, "Sprite", g.art);
        // Walks in from the left edge to beside the desk.
        AnimationClip walk("MoveIntoScene", 2.0f);
        walk.AddPositionKey("", 0, {-11.0f, -1.4f, 0}).AddPositionKey("", 2.0f, {-3.5f, -1.4f, 0});
        Clips::Add(who, walk, true);
        auto& anim = who.AddComponent<Animator>();
        anim.AddState("Idle");
        anim.AddState("Walk");
        anim.AddState("Talk");
        anim.AddParameter("isMoving");
        anim.AddParameter("isTalking");
        anim.AddTransition({.to = "Walk", .parameter = "isMoving", .value = true});
        anim.AddTransition({.to = "Talk", .parameter = "isTalking", .value = true});
        anim.AddTransition({.from = "Walk", .to = "Idle", .parameter = "isMoving", .value = false});
        anim.AddTransition({.from = "Talk", .to = "Idle", .parameter = "isTalking", .value = false});
        who.SetActive(false);
        SceneObject& bubble =
            Element(hud, std::string("Bubble ") + std::to_string(++index), "ui/speech_bubble", false, {-120, 260}, {760, 300});
        Label(bubble, "BubbleText", g.line, true, {20, 20}, 40, {660, 200});
        AnimationClip pop("PopInBubble", 0.3f);
        pop.AddScaleKey("", 0, {0.2f, 0.2f, 1}).AddScaleKey("", 0.3f, {1, 1, 1});
        Clips::Add(bubble, std::move(pop));
        level.TutorialCharacters.push_back(who);
        level.TutorialCharBubbles.push_back(bubble);
        level.TutorialCharLines.push_back(SceneKit::Voice(g.voice));
    }
    refs.Level = station;

    Menu_Achievements& achievements = AchievementsMenuUI::Build(refs);
    LevelUI::RankUpPopup(refs);
    LevelUI::AchievementAlertObject(refs);

    // Back closes the achievements, else goes home like the home button.
    auto& back = station.AddComponent<BackKey>();
    Ref<Menu_Achievements> menu = achievements;
    back.popups = {{achievements.MenuBody, [menu] {
                        if (menu) menu->ChangeMenuState();
                    }}};
    back.back = [handler] {
        if (handler) handler->ReturnHome();
    };
}
}  // namespace PoliceStationScene
