/*
 * Sets up and judges the choice of character once the jigsaw is done. Start stops the clock, opens
 * the panel and takes the right character out of the pool before AssignCharacters deals the
 * places. CorrectCharacterPosition, set during the deal, is what Clicked compares each button's
 * number with.
 */
#include "minigames/jigsaw/jigsaw_character_selection.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/random.h"
#include "minigames/jigsaw/level_manager_jigsaw.h"

namespace {
// Null when the manager, its level object or the jigsaw component is absent, so callers test the
// result.
LevelManager_Jigsaw* TheLevel() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_Jigsaw>() : nullptr;
}
SceneObject* Child(SceneObject& parent, const char* name) {
    Transform* t = parent.transform.Find(name);
    return t ? &t->sceneObject() : nullptr;
}
}  // namespace

void Jigsaw_CharacterSelection::Start() {
    LevelManager_Jigsaw* level = TheLevel();
    if (level) {
        level->useTimer = false;
        Widgets::Show(level->TimerGO.get(), false);
    }
    Widgets::Show(CharacterSelectionUI.get(), true);
    // Every copy goes, so the picture's character can only stand in its own place.
    if (level && level->thisCorrectCharacterSprite) std::erase(PossibleCharacters, level->thisCorrectCharacterSprite);
    AssignCharacters();
}

// Fills every spot with a wrong character first, then overwrites one with the right one. Draws are
// independent, so the same wrong character can fill two spots.
void Jigsaw_CharacterSelection::AssignCharacters() {
    if (PossibleCharacters.empty()) Log::Error("Jigsaw_CharacterSelection: no other characters to show beside the right one");
    for (const Ref<SceneObject>& spot : CharacterSpots)
        if (!PossibleCharacters.empty())
            Widgets::SetSprite(spot.get(),
                               PossibleCharacters[static_cast<size_t>(Random::Range(0, static_cast<int>(PossibleCharacters.size())))]);
    // The upper bound is left out, giving 1, 2 or 3 to match the three click handlers.
    CorrectCharacterPosition = Random::Range(1, 4);
    LevelManager_Jigsaw* level = TheLevel();
    // The place is found by its scene name, for example "CharactersBackground (2)", and its first
    // child carries the picture. Renaming or reordering those objects would leave the right
    // character out.
    SceneObject* choice = SceneObject::Find("CharactersBackground (" + std::to_string(CorrectCharacterPosition) + ")");
    if (choice && choice->transform.ChildCount() > 0 && level)
        Widgets::SetSprite(&choice->transform.GetChild(0).sceneObject(), level->thisCorrectCharacterSprite);
}

void Jigsaw_CharacterSelection::Clicked(int choice, SceneObject& button) {
    LevelManager_Jigsaw* level = TheLevel();
    AudioSource* source = GetComponent<AudioSource>();
    // A wrong pick leaves the panel open, so the child can choose again.
    if (choice != CorrectCharacterPosition) {
        Widgets::Show(Child(button, "Cross"), true);
        if (!SoundManager::SfxMuted() && level) PlayOnce(source, level->IncorrectCharacter);
        return;
    }
    if (!SoundManager::SfxMuted() && level) PlayOnce(source, level->CorrectCharacter);
    Widgets::Show(Child(button, "Tick"), true);
    Widgets::Show(CharacterSelectionUI.get(), false);
    if (!level) return;
    if (choice == 1) level->StartRoutine(level->WaitForComplete());
    else level->CompleteLevel(5);
}
