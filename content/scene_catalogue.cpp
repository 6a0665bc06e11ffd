#include "content/scene_catalogue.h"

#include "audio/sound_manager.h"
#include "content/game_templates.h"
#include "core/ads_hooks.h"
#include "core/scene_kit.h"
#include "core/core_scenes.h"
#include "core/ui_manager.h"
#include "engine/scene_manager.h"
#include "minigames/sweets/sweets_scene.h"
#include "screens/engine_showcase.h"
#include "screens/map/map_scene.h"
#include "screens/main_menu.h"
#include "screens/screen_scenes.h"
#include "services/show_notification.h"
#include "services/parental_gate.h"
#include "services/services.h"

void RegisterGameScenes() {
    GameTemplates::Install();
    // The scene flow reaches the services through its hooks; the gate speaks unless effects are muted.
    AdsHooks::EnsureAdvertObjects = Services::EnsureServiceObjects;
    AdsHooks::ShowInterstitial = Services::ShowInterstitial;
    ParentalGate::voiceMuted = [] { return SoundManager::SfxMuted(); };
    // The comeback timer lives on the progress object, with the menu's three rewards.
    SceneKit::gameManagerTemplate.build = [base = SceneKit::gameManagerTemplate.build](SceneObject& root) {
        if (base) base(root);
        root.AddComponent<ShowNotification>().thisRewards = MainMenuScene::ComebackRewards();
    };
    UIManager::RegisterCallables();
    RegisterEngineShowcase();
    SceneCatalogue::Register(kBootScene, CoreScenes::BuildBoot);
    SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
    ScreenScenes::Register();
    SweetsScene::Register();
    MapScene::Register();
}
