#pragma once
// After the picture is whole: three characters, one of them the one in the picture (never shown
// in the other two places). The right pick wins the level; a wrong one shows a cross.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class Jigsaw_CharacterSelection : public Component {
public:
    Ref<SceneObject> CharacterSelectionUI;
    std::vector<SpritePtr> PossibleCharacters;
    std::vector<Ref<SceneObject>> CharacterSpots;
    int CorrectCharacterPosition = 1;

    void Start() override;
    void AssignCharacters();
    void ClickedOnCharacter1(SceneObject& button) { Clicked(1, button); }
    void ClickedOnCharacter2(SceneObject& button) { Clicked(2, button); }
    void ClickedOnCharacter3(SceneObject& button) { Clicked(3, button); }

private:
    void Clicked(int choice, SceneObject& button);
};
