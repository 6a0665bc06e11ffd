#include "screens/main_menu.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/analytics.h"

using SceneKit::Art;
using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

void MainMenuScreen::Start() {
    Analytics::Active().SetCurrentScreen("MainMenu");
    ShowSwitches();
}

void MainMenuScreen::StartBttn() {
    if (GameManager* gm = GameManager::instance) StartRoutine(gm->ReturnToPoliceStation());
}

void MainMenuScreen::ToggleMusic() {
    if (SoundManager* sm = SoundManager::instance) sm->muteMusic = !sm->muteMusic;
    ShowSwitches();
}

void MainMenuScreen::ToggleSFX() {
    if (SoundManager* sm = SoundManager::instance) sm->muteSFX = !sm->muteSFX;
    ShowSwitches();
}

void MainMenuScreen::ShowSwitches() {
    SoundManager* sm = SoundManager::instance;
    const bool music = !(sm && sm->muteMusic);
    const bool sfx = !(sm && sm->muteSFX);
    Widgets::SetSprite(MusicToggle.get(), Art(music ? "ui/button_music_on" : "ui/button_music_off"));
    Widgets::SetSprite(SfxToggle.get(), Art(sfx ? "ui/button_sound_on" : "ui/button_sound_off"));
    Widgets::SetText(MusicToggle.get(), music ? "Music on" : "Music off");
    Widgets::SetText(SfxToggle.get(), sfx ? "Sounds on" : "Sounds off");
}

namespace MainMenuScene {
void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneObject& canvas = SceneObject::Create("MainMenuCanvas");
    auto& menu = canvas.AddComponent<MainMenuScreen>();
    auto& welcome = canvas.AddComponent<RequestSound>();
    welcome.RequestingSound = RequestSound::soundType::MM_Welcome;
    Element(canvas, "Background", "ui/main_menu_background");
    Element(canvas, "Title", "ui/title_kestrel_police");
    SceneObject& counter = Element(canvas, "StarCounter", "ui/star_counter");
    Element(counter, "StarIcon", "ui/star");
    Label(counter, "StarsAmount", "0000");
    Element(canvas, "RankIcon");
    Ref<MainMenuScreen> handler = menu;
    ButtonElement(canvas, "StartButton", "ui/button_play", [handler] { if (handler) handler->StartBttn(); });
    menu.MusicToggle = ButtonElement(canvas, "MusicToggle", "ui/button_music_on", [handler] { if (handler) handler->ToggleMusic(); });
    menu.SfxToggle = ButtonElement(canvas, "SfxToggle", "ui/button_sound_on", [handler] { if (handler) handler->ToggleSFX(); });
    LevelUI::RankUpPopup(refs);
    LevelUI::AchievementAlertObject(refs);
}
}  // namespace MainMenuScene
