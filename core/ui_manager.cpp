/*
 * Carries out the shared navigation buttons and keeps the star text and scroll panel up to date.
 * Scene changes go through LoadVia, which leaves the target's name in the GameManager and opens
 * the loading scene instead of the target itself. Tap targets reach the parameterless operations
 * by the names given in RegisterCallables.
 */
#include "core/ui_manager.h"

#include "audio/sound_manager.h"
#include "core/callables.h"
#include "core/coming_soon.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/reference_manager.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace {
// A target that ComingSoon takes over ends here with no scene change. Otherwise the name is stored
// before the loading scene is requested, so it is in place when that scene starts.
void LoadVia(const std::string& target) {
    if (ComingSoon::OpenIfNotBuilt(target)) return;
    if (GameManager::instance) GameManager::instance->SceneToLoad = target;
    SceneManager::LoadScene(SceneNames::kLoading);
}
}  // namespace

void UIManager::AssignStars() {
    if (GameManager::instance) currentStarsString += static_cast<float>(GameManager::instance->currentStars);
    // The cast to int drops the decimals std::to_string would print for a float: 7 shows as "7",
    // not "7.000000".
    Widgets::SetText(StarsAmount.get(), std::to_string(static_cast<int>(currentStarsString)));
}

// Position 1 is the top, so scrolling up adds to the position and scrolling down subtracts.
void UIManager::UpScroll(float amount) { Widgets::SetScroll(scroll.get(), Widgets::GetScroll(scroll.get()) + amount); }
void UIManager::DownScroll(float amount) { Widgets::SetScroll(scroll.get(), Widgets::GetScroll(scroll.get()) - amount); }

void UIManager::ReturnHome() {
    Analytics::Active().LogEvent("Game", "LeaveLevel", "Pressed");
    ReferenceManager* refs = ReferenceManager::Main();
    // The level is told first, because ConfirmReturnHome starts the scene change. Outside a level
    // one of the links is null and this step is skipped.
    if (LevelManager* level = refs && refs->Level ? refs->Level->GetComponent<LevelManager>() : nullptr) level->OnLeaveLevel();
    ConfirmReturnHome();
}

void UIManager::ConfirmReturnHome() {
    Log::Info("Confirming Return Home");
    // Home goes back one screen: the hub to the menu, the map to the hub, a level to the map.
    const std::string& scene = SceneManager::ActiveSceneName();
    // Any scene not named in this chain is treated as a level and leads to the map.
    if (scene == SceneNames::kPoliceStation) ReturnToMainMenu();
    else if (scene == SceneNames::kMap) LoadVia(SceneNames::kPoliceStation);
    else LoadVia(SceneNames::kMap);
}

void UIManager::ReturnToPoliceStation() {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), Sound);
    LoadVia(SceneNames::kPoliceStation);
}

void UIManager::CustomisationButton() {
    // The button is ignored while the customisation tutorial flag is set; with no GameManager it
    // goes ahead.
    if (GameManager::instance && GameManager::instance->customisationTutorial) return;
    LoadVia(Activities::Get(ActivityId::DressUp).scene);
}

void UIManager::ReturnToMainMenu() {
    Log::Info("Attempting to MainMenu");
    LoadVia(SceneNames::kMainMenu);
}

// The strings are the keys callers use, so renaming one breaks whatever refers to it.
void UIManager::RegisterCallables() {
    Callables::Register<UIManager>("ReturnHome", &UIManager::ReturnHome);
    Callables::Register<UIManager>("ConfirmReturnHome", &UIManager::ConfirmReturnHome);
    Callables::Register<UIManager>("ReturnToPoliceStation", &UIManager::ReturnToPoliceStation);
    Callables::Register<UIManager>("CustomisationButton", &UIManager::CustomisationButton);
    Callables::Register<UIManager>("ReturnToMainMenu", &UIManager::ReturnToMainMenu);
    Callables::Register<UIManager>("AssignStars", &UIManager::AssignStars);
}
