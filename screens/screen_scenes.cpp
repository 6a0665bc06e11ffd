/*
 * Ties each scene name to the function that builds it, for lookup through the catalogue.
 */
#include "screens/screen_scenes.h"

#include "engine/scene_manager.h"
#include "screens/main_menu.h"
#include "screens/police_station.h"

void ScreenScenes::Register() {
    SceneCatalogue::Register("MainMenu", MainMenuScene::Build);
    SceneCatalogue::Register("PoliceStation", PoliceStationScene::Build);
}
