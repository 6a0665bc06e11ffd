#pragma once
// The main menu for now: the start button, the star counter and the two mute switches.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MainMenuScreen : public Component {
public:
    Ref<SceneObject> MusicToggle, SfxToggle;

    void Start() override;
    void StartBttn();
    void ToggleMusic();
    void ToggleSFX();

private:
    void ShowSwitches();
};

namespace MainMenuScene {
void Build();
}
