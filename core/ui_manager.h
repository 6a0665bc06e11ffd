#pragma once
// The common buttons of the levels and the hub: home, hub, dress-up, main menu, the star total
// and a scrolling panel.
#include <functional>
#include <optional>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class UIManager : public Component {
public:
    Ref<SceneObject> StarsAmount;
    float currentStarsString = 0;
    AudioClipPtr Sound;
    Ref<SceneObject> scroll;

    // The sweets board's score on "GameBoard", installed by the sweets minigame.
    static std::function<std::optional<int>(SceneObject& gameBoard)> ReadSweetsScore;

    void AssignStars();
    void UpScroll(float amount);
    void DownScroll(float amount);
    void ReturnHome();
    void ConfirmReturnHome();
    void ReturnToPoliceStation();
    void CustomisationButton();
    void ReturnToMainMenu();

    // Registers the operations tap targets may call by name.
    static void RegisterCallables();
};
