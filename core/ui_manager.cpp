#include "core/ui_manager.h"

#include "audio/sound_manager.h"
#include "core/callables.h"
#include "core/game_manager.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

std::function<std::optional<int>(SceneObject&)> UIManager::ReadSweetsScore;

namespace {
void LoadVia(const std::string& target) {
    if (GameManager::instance) GameManager::instance->SceneToLoad = target;
    SceneManager::LoadScene("Loading");
}
}  // namespace

void UIManager::AssignStars() {
    if (GameManager::instance) currentStarsString += static_cast<float>(GameManager::instance->currentStars);
    Widgets::SetText(StarsAmount.get(), std::to_string(static_cast<int>(currentStarsString)));
}

void UIManager::UpScroll(float amount) { Widgets::SetScroll(scroll.get(), Widgets::GetScroll(scroll.get()) + amount); }
void UIManager::DownScroll(float amount) { Widgets::SetScroll(scroll.get(), Widgets::GetScroll(scroll.get()) - amount); }

void UIManager::ReturnHome() {
    Analytics::Active().LogEvent("Game", "LeaveLevel", "Pressed");
    GameManager* gm = GameManager::instance;
    if (gm && gm->unlimitedMatchSweets && SceneManager::ActiveSceneName() == "Level 1 - Match 3") {
        SceneObject* board = SceneObject::Find("GameBoard");
        std::optional<int> score = board && ReadSweetsScore ? ReadSweetsScore(*board) : std::nullopt;
        if (score) {
            gm->AssignMatchHighScore(*score);
            if (gm->beatHighScore) Analytics::Active().LogEvent("Level", "UnlimitedMatchSweets", "HighScoreBeat");
        } else {
            Log::Warning("UIManager: no sweets board score to keep as a high score");
        }
    }
    ConfirmReturnHome();
}

void UIManager::ConfirmReturnHome() {
    Log::Info("Confirming Return Home");
    if (SceneManager::ActiveSceneName() == "PoliceStation") ReturnToMainMenu();
    else LoadVia("MinigameSelection");
}

void UIManager::ReturnToPoliceStation() {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), Sound);
    LoadVia("PoliceStation");
}

void UIManager::CustomisationButton() {
    if (GameManager::instance && GameManager::instance->customisationTutorial) return;
    LoadVia("Customisation");
}

void UIManager::ReturnToMainMenu() {
    Log::Info("Attempting to MainMenu");
    LoadVia("MainMenu");
}

void UIManager::RegisterCallables() {
    Callables::Register<UIManager>("ReturnHome", &UIManager::ReturnHome);
    Callables::Register<UIManager>("ConfirmReturnHome", &UIManager::ConfirmReturnHome);
    Callables::Register<UIManager>("ReturnToPoliceStation", &UIManager::ReturnToPoliceStation);
    Callables::Register<UIManager>("CustomisationButton", &UIManager::CustomisationButton);
    Callables::Register<UIManager>("ReturnToMainMenu", &UIManager::ReturnToMainMenu);
    Callables::Register<UIManager>("AssignStars", &UIManager::AssignStars);
}
