#include "core/loading.h"

#include "core/ads_hooks.h"
#include "core/game_manager.h"
#include "core/scene_names.h"
#include "engine/application.h"
#include "engine/log.h"

namespace {
void Spin(Ref<SceneObject>& bar, float speed) {
    if (bar) bar->transform.localRotation -= speed;
}
}  // namespace

void Preloader::Start() {
    Application::targetFrameRate = 60;
    StartRoutine(LoadRoutine());
    AdsHooks::CreateAdvertObjectsIfNeeded();
}

void Preloader::Update() { Spin(loadingBar, rotationSpeed); }

Routine Preloader::LoadRoutine() {
    co_await WaitSeconds{5};
    op = SceneManager::LoadSceneAsync(SceneNames::kMainMenu, kHighPriority);
}

void LoadingScreen::Start() {
    if (GameManager::instance) GameManager::instance->SaveAll();
    StartRoutine(LoadRoutine());
}

void LoadingScreen::Update() { Spin(loadingBar, rotationSpeed); }

Routine LoadingScreen::LoadRoutine() {
    AdsHooks::CreateAdvertObjectsIfNeeded();
    std::string target = GameManager::instance ? GameManager::instance->SceneToLoad : std::string();
    // Started with nothing to load (from the command line, or a caller that forgot): the map,
    // rather than a spinner for ever.
    if (target.empty()) {
        Log::Info("Loading: no scene to load; going to the map");
        target = SceneNames::kMap;
    }
    // Never a dead end: a scene that is not there leads to the map instead.
    if (!SceneCatalogue::Has(target)) {
        Log::Error("Loading: no scene \"{}\"; going to the map instead", target);
        target = SceneNames::kMap;
    }
    op = SceneManager::LoadSceneAsync(target, kLowPriority);
    co_return;
}
