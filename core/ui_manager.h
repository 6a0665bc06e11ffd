#pragma once
// The common buttons of the levels and the hub: home, hub, dress-up, main menu, the star total
// and a scrolling panel.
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

    void AssignStars();
    void UpScroll(float amount);
    void DownScroll(float amount);
    // Home: the level (if this is one) keeps what the run earned, then ConfirmReturnHome.
    void ReturnHome();
    void ConfirmReturnHome();
    void ReturnToPoliceStation();
    void CustomisationButton();
    void ReturnToMainMenu();

    // Registers the operations tap targets may call by name.
    static void RegisterCallables();
};
