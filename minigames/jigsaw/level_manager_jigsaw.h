#pragma once
// The jigsaw level: a picture of one of the town's characters shows for a few seconds, breaks
// into tilted pieces round the board, and the child drags each back before the clock runs out.
// Then the child picks, among three, the character who was in the picture.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_clip.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class Jigsaw_Puzzle;

class LevelManager_Jigsaw : public LevelManager {
public:
    LevelManager_Jigsaw() { useTimer = true; }

    std::vector<Prefab> EasyPuzzles, MediumPuzzles, HardPuzzles;
    std::vector<Vector3> PossibleSpawns;
    Ref<SceneObject> CharacterSelection, PuzzleArea, TimerGO;
    Prefab CorrectEffect;
    Ref<SceneObject> TutorialBits, Text1, Text2, Text3, TutorialPopup;
    AudioClipPtr CorrectCharacter, IncorrectCharacter, Line1, Line2, LookLine;
    Prefab thisGamePuzzleTemplate;
    Ref<Jigsaw_Puzzle> ingamePuzzle;
    SpritePtr thisCorrectCharacterSprite;

    void Start() override;
    void Update() override;
    void CompleteLevel(int stars) override;

    Routine StartPuzzle();
    Routine MoveToCharacterSelection();
    Routine WaitForComplete();
    Routine ShowYourTurnText();
    Routine TutorialRoutine();

private:
    void LayOutPieces(Jigsaw_Puzzle& puzzle);
    bool slotsClosed = false;
};
