#include "screens/main_menu.h"

#include "audio/sound_manager.h"
#include "core/back_key.h"
#include "core/game_manager.h"
#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/application.h"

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
    // The picture tells on from off (a grey switch is off); the name is for scripts and tests.
    Widgets::SetSprite(MusicToggle.get(), Art(music ? "ui/button_music_on" : "ui/button_music_off"));
    Widgets::SetSprite(SfxToggle.get(), Art(sfx ? "ui/button_sfx_on" : "ui/button_sfx_off"));
}

namespace MainMenuScene {
void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneObject& canvas = SceneKit::UICanvas("MainMenuCanvas");
    auto& menu = canvas.AddComponent<MainMenuScreen>();
    auto& welcome = canvas.AddComponent<RequestSound>();
    welcome.RequestingSound = RequestSound::soundType::MM_Welcome;
    Element(canvas, "Background", "map/town_upper", true, {}, {1920, 1080});
    Element(canvas, "Logo", "ui/logo", true, {0, 170});
    Label(canvas, "Title", "Kestrel Police", true, {0, -20}, 110, {1200, 140});
    // The rank badge rides at the end of the star pill, so it reads as part of the counter.
    SceneObject& counter = Element(canvas, "StarCounter", "ui/button_pill_base", true, {-680, 440}, {460, 120});
    Element(counter, "StarIcon", "ui/star", true, {-165, 0}, {100, 100});
    Label(counter, "StarsAmount", "0000", true, {-15, 0}, 56, {200, 80});
    Element(counter, "RankIcon", "ranks/rank_none", true, {160, 0}, {110, 110});
    Ref<MainMenuScreen> handler = menu;
    ButtonElement(canvas, "StartButton", "ui/button_play",
                  [handler] {
                      if (handler) handler->StartBttn();
                  },
                  {0, -250}, {240, 240});
    menu.MusicToggle = ButtonElement(canvas, "MusicToggle", "ui/button_music_on",
                                     [handler] {
                                         if (handler) handler->ToggleMusic();
                                     },
                                     {660, 440});
    menu.SfxToggle = ButtonElement(canvas, "SfxToggle", "ui/button_sfx_on",
                                   [handler] {
                                       if (handler) handler->ToggleSFX();
                                   },
                                   {840, 440});
    LevelUI::RankUpPopup(refs);
    LevelUI::AchievementAlertObject(refs);
    // The first screen: back leaves the game, as a phone's back key does on an app's first screen.
    canvas.AddComponent<BackKey>().back = [] { Application::Quit(); };
}
}  // namespace MainMenuScene
