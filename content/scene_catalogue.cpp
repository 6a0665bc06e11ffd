/*
 * Start-up wiring that puts the shared templates and the interface's callables in place, then
 * registers the scenes, handing the engine's catalogue a name and a build function for Boot and
 * Loading and leaving the others to their own Register functions.
 */
#include "content/scene_catalogue.h"

#include "content/game_templates.h"
#include "core/core_scenes.h"
#include "core/ui_manager.h"
#include "engine/scene_manager.h"
#include "minigames/driving_test/driving_test_scene.h"
#include "minigames/parking/parking_scene.h"
#include "minigames/sweets/sweets_scene.h"
#include "screens/engine_showcase.h"
#include "screens/map/map_scene.h"
#include "screens/screen_scenes.h"

void RegisterGameScenes() {
    GameTemplates::Install();
    UIManager::RegisterCallables();
    RegisterEngineShowcase();
    SceneCatalogue::Register(kBootScene, CoreScenes::BuildBoot);
    SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
    ScreenScenes::Register();
    SweetsScene::Register();
    DrivingTestScene::Register();
    ParkingScene::Register();
    MapScene::Register();
}
