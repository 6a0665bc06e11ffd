/*
 * Fills the scene catalogue with the function that builds each scene, filed under the scene's
 * name. RunGame calls RegisterGameScenes once the world and its systems exist and before it loads
 * the start scene by name, so that name can be found. The builders are passed on, not called here.
 */
#include "app/scenes.h"

#include "app/services.h"
#include "content/game_templates.h"
#include "core/activities.h"
#include "core/core_scenes.h"
#include "core/scene_names.h"
#include "core/ui_manager.h"
#include "engine/scene_manager.h"
#include "minigames/bag_scanning/bag_scanning_scene.h"
#include "minigames/car_wash/car_wash_scene.h"
#include "minigames/cctv/cctv_scene.h"
#include "minigames/colour_lanes/colour_lanes_scene.h"
#include "minigames/driving_test/driving_test_scene.h"
#include "minigames/hidden_items/hidden_items_scene.h"
#include "minigames/jigsaw/jigsaw_scene.h"
#include "minigames/match3/match3_scene.h"
#include "minigames/numbers_match/numbers_match_scene.h"
#include "minigames/parking/parking_scene.h"
#include "minigames/runner/runner_scene.h"
#include "minigames/sweets/sweets_scene.h"
#include "screens/customisation/customisation_scene.h"
#include "screens/engine_showcase.h"
#include "screens/face_paint/face_paint_scene.h"
#include "screens/main_menu.h"
#include "screens/map/map_scene.h"
#include "screens/police_station.h"

namespace {
// Takes the scene's name from the activity table, so the name is written in one place and an
// activity's registration cannot drift from its entry there.
void RegisterActivity(ActivityId id, SceneCatalogue::Builder build) {
    SceneCatalogue::Register(Activities::Get(id).scene, std::move(build));
}
}  // namespace

void RegisterGameScenes() {
    GameTemplates::Install();
    ConnectServices();
    UIManager::RegisterCallables();
    MapScene::RegisterCallables();
    // Registered like any other scene, so --scene can open it by its name.
    SceneCatalogue::Register(EngineShowcase::kSceneName, EngineShowcase::Build);
    SceneCatalogue::Register(SceneNames::kBoot, CoreScenes::BuildBoot);
    SceneCatalogue::Register(SceneNames::kLoading, CoreScenes::BuildLoading);
    SceneCatalogue::Register(SceneNames::kMainMenu, MainMenuScene::Build);
    SceneCatalogue::Register(SceneNames::kPoliceStation, PoliceStationScene::Build);
    SceneCatalogue::Register(SceneNames::kMap, MapScene::Build);

    // The activities, one line each, in the table's order.
    RegisterActivity(ActivityId::Sweets, SweetsScene::Build);
    // Slot 1's other board, opened instead of the sweets when the settings say so.
    SceneCatalogue::Register(Activities::kMatch3Scene, Match3Scene::Build);
    RegisterActivity(ActivityId::HiddenItems, HiddenItemsScene::Build);
    RegisterActivity(ActivityId::Jigsaw, JigsawScene::Build);
    RegisterActivity(ActivityId::ColourLanes, ColourLanesScene::Build);
    RegisterActivity(ActivityId::NumbersMatch, NumbersMatchScene::Build);
    RegisterActivity(ActivityId::Cctv, CctvScene::Build);
    RegisterActivity(ActivityId::BagScanning, BagScanningScene::Build);
    RegisterActivity(ActivityId::FacePaint, FacePaintScene::Build);
    RegisterActivity(ActivityId::DrivingTest, DrivingTestScene::Build);
    RegisterActivity(ActivityId::Parking, ParkingScene::Build);
    RegisterActivity(ActivityId::Runner, RunnerScene::Build);
    RegisterActivity(ActivityId::CarWash, CarWashScene::Build);
    // The one activity here whose builder class is named differently from its id: DressUp opens
    // the customisation scene. The table's entry for DressUp decides the name it is filed under.
    RegisterActivity(ActivityId::DressUp, CustomisationScene::Build);
}
