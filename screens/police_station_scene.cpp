// Builds "PoliceStation": the hub with its greeters, the door to the town map, the dressing
// room, home, the star counter and the achievements menu.
#include "audio/sound_manager.h"
#include "core/click_collider.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "screens/achievements_menu.h"
#include "screens/police_station.h"

using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

namespace PoliceStationScene {
namespace {
struct Greeter { const char* name; const char* art; const char* line; };
constexpr Greeter kGreeters[] = {
    {"Officer Kestrel", "station/greeter_officer", "Welcome to the police station! Tap the door to go on patrol."},
    {"Sergeant Sam", "station/greeter_sergeant", "Hello, officer! The town needs your help today."},
    {"Rex the Police Dog", "station/greeter_dog", "Woof woof! Let's go and find some clues!"},
};

SceneObject& TapTarget(const char* name, const char* art, Vector3 at) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.localPosition = at;
    Widgets::SetSprite(&o, SceneKit::Art(art));
    return o;
}
}  // namespace

void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneObject& room = SceneObject::Create("StationRoom");
    Element(room, "Background", "station/background");
    Element(room, "Desk", "station/desk");

    // Through the door: the change routine aims the loading scene at the map.
    SceneObject& door = TapTarget("MapDoor", "station/door_map", {5.5f, -0.5f, 0});
    auto& toMap = door.AddComponent<ClickCollider>();
    toMap.changeScene = true;
    toMap.SceneName = "Loading";
    toMap.disableFirstTime = false;

    SceneObject& hud = SceneObject::Create("StationUI");
    auto& ui = hud.AddComponent<UIManager>();
    hud.AddComponent<SoundSource>();
    SceneObject& counter = Element(hud, "StarCounter", "ui/star_counter");
    Element(counter, "StarIcon", "ui/star");
    ui.StarsAmount = Label(counter, "StarsAmount", "0000");
    Element(hud, "RankIcon");
    Ref<UIManager> handler = ui;
    ButtonElement(hud, "HomeButton", "ui/button_home", [handler] { if (handler) handler->ReturnHome(); });
    // The wardrobe calls the dressing-room button of the interface it sits under.
    SceneObject& wardrobe = Element(hud, "Wardrobe", "station/wardrobe");
    auto& dress = wardrobe.AddComponent<ClickCollider>();
    dress.CallFunction = true;
    dress.FunctionName = "CustomisationButton";

    SceneObject& station = SceneObject::Create("Level");
    auto& level = station.AddComponent<LevelManager_Station>();
    auto& voice = station.AddComponent<RequestSound>();
    voice.RequestingSound = RequestSound::soundType::PS_Character;
    int index = 0;
    for (const Greeter& g : kGreeters) {
        SceneObject& who = SceneObject::Create(g.name);
        who.transform.localPosition = {-3.0f, -1.5f, 0};
        Element(who, "Sprite", g.art);
        Clips::Add(who, "WalkIn", 2.0f, true);
        Clips::Add(who, "MoveIntoScene", 2.0f);
        who.SetActive(false);
        SceneObject& bubble = SceneObject::Create(std::string("Bubble ") + std::to_string(++index));
        bubble.transform.localPosition = {-1.0f, 1.5f, 0};
        Element(bubble, "BubbleBack", "ui/speech_bubble");
        Label(bubble, "BubbleText", g.line);
        Clips::Add(bubble, "PopInBubble", 0.3f);
        bubble.SetActive(false);
        level.TutorialCharacters.push_back(who);
        level.TutorialCharBubbles.push_back(bubble);
    }
    refs.Level = station;

    AchievementsMenuUI::Build(refs);
    LevelUI::RankUpPopup(refs);
    LevelUI::AchievementAlertObject(refs);
}
}  // namespace PoliceStationScene
