#include "core/reference_manager.h"

#include "core/game_manager.h"
#include "core/widgets.h"
#include "engine/camera.h"
#include "engine/preference_store.h"

ReferenceManager* ReferenceManager::Main() {
    Camera* cam = Camera::main();
    return cam ? cam->GetComponent<ReferenceManager>() : nullptr;
}

void ReferenceManager::ClearPlayerPrefs() {
    PreferenceStore::Active().DeleteAll();
    if (GameManager::instance) GameManager::instance->SetDefaults();
}

void ReferenceManager::Start() {
    if (gameManager && !SceneObject::Find("GameManager")) {
        SceneObject& made = Instantiate(gameManager, transform().Position(), 0);
        made.SetName("GameManager");
        // What is made now starts after this scene's controller, which reads the slots:
        // a scene opened first (--scene, a test) must find the saved progress already there.
        if (auto* gm = made.GetComponent<GameManager>()) gm->LoadSaved();
    }
    if (SceneChangeStar && Clips::Has(SceneChangeStar.get(), "StartScene")) Clips::Play(SceneChangeStar.get(), "StartScene");
}
