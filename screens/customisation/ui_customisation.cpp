/*
 * Opens the dressing room with a welcome and, on a first visit, the tutorial's first hand with the
 * other buttons switched off; home then ends the tutorial and leaves through one of the
 * GameManager's routines.
 */
#include "screens/customisation/ui_customisation.h"

#include <utility>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/scene_manager.h"

void UI_Customisation::Start() {
    // Read and cleared in one step, so a later visit that does not come from the hub cannot
    // inherit the flag.
    backToHub = std::exchange(enteredFromHub, false);
    // The welcome first: the first hand's instruction is said after it.
    if (SoundManager* sm = SoundManager::instance) SceneKit::SayOneOf(*this, sm->Customisation, "Customisation");
    GameManager* gm = GameManager::instance;
    const bool tutorial = gm && gm->customisationTutorial;
    Widgets::Show(Tutorial.get(), tutorial);
    Widgets::Show(handPrompt1.get(), tutorial);
    for (SceneObject* hand : {handPrompt2.get(), handPrompt3.get(), handPrompt4.get(), handPrompt5.get()}) Widgets::Show(hand, false);
    // Only the next-suit button is open until the tutorial opens the others.
    if (tutorial)
        for (SceneObject* button : {PrevBttn.get(), PrevHatBttn.get(), NextHatBttn.get(), HomeBttnRef.get()})
            Widgets::SetInteractable(button, false);
}

void UI_Customisation::HomeBttn() {
    Analytics::Active().LogEvent("Character", "Customised", "Success");
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // Cleared on leaving, whether or not a tutorial ran, before either way out is started.
    gm->customisationTutorial = false;
    StartRoutine(backToHub ? gm->ReturnToPoliceStation() : gm->OnFinishedLevel(SceneManager::ActiveSceneName()));
}
