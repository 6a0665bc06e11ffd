// The two scene-change routines of the progress singleton: back to the map or to the hub,
// through the loading scene, after the transition star's "ChangeScene" clip.
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "engine/scene_manager.h"

namespace {
Routine ChangeSceneVia(std::string target) {
    ReferenceManager* refs = ReferenceManager::Main();
    if (refs && refs->SceneChangeStar) {
        SceneObject* star = refs->SceneChangeStar.get();
        Clips::Play(star, "ChangeScene");
        co_await WaitSeconds{Clips::Length(star, "ChangeScene")};
    }
    if (GameManager::instance) GameManager::instance->SceneToLoad = target;
    SceneManager::LoadScene(SceneNames::kLoading);
}
}  // namespace

Routine GameManager::OnFinishedLevel(std::string /*lvl*/) { return ChangeSceneVia(SceneNames::kMap); }
Routine GameManager::ReturnToPoliceStation() { return ChangeSceneVia(SceneNames::kPoliceStation); }
