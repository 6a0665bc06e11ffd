#pragma once
// One picture cut into pieces: its slots (one per piece, named after the piece's place), the
// finished picture shown when it is whole, and the pieces still to place.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class Jigsaw_Puzzle : public Component {
public:
    SpritePtr CorrectChar;
    Ref<SceneObject> Picture;
    SpritePtr PuzzleSprite;
    // The pieces still to place: laid out from these at the start, one taken off per landing.
    std::vector<Prefab> Pieces;
    Ref<SceneObject> DarkingMask;
    bool Completed = false;
    // The loose copies laid out around the board.
    std::vector<Ref<SceneObject>> LaidOut;

    void Update() override;
    // A piece landed: one fewer to place, and the loose copy goes.
    void RemovePiece(SceneObject& piece);
    Routine CompletePuzzle();
    // Stops every loose piece taking touches and contacts.
    void DisableLoosePieces();

private:
    bool piecesClosed = false;  // out of time, once
};
