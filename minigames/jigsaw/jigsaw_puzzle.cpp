/*
 * Watches for the two ends of a puzzle: no pieces left to place, or no time left. The first starts
 * CompletePuzzle, the second shuts off the loose pieces, and a flag keeps each to one run.
 */
#include "minigames/jigsaw/jigsaw_puzzle.h"

#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "minigames/jigsaw/level_manager_jigsaw.h"

namespace {
LevelManager_Jigsaw* TheLevel() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_Jigsaw>() : nullptr;
}
}  // namespace

void Jigsaw_Puzzle::Update() {
    if (Pieces.empty() && !Completed) {
        Completed = true;
        StartRoutine(CompletePuzzle());
    }
    if (LevelManager_Jigsaw* level = TheLevel(); level && level->currentTime < 0 && !piecesClosed) {
        DisableLoosePieces();
        piecesClosed = true;
    }
}

void Jigsaw_Puzzle::DisableLoosePieces() {
    for (const Ref<SceneObject>& piece : LaidOut)
        if (piece)
            for (Collider2D* area : piece->GetComponents<Collider2D>()) area->SetEnabled(false);
}

void Jigsaw_Puzzle::RemovePiece(SceneObject& piece) {
    // Pieces serves as a countdown here, so which entry goes does not matter; Update acts when it
    // is empty.
    if (!Pieces.empty()) Pieces.erase(Pieces.begin());
    Destroy(piece);
}

Routine Jigsaw_Puzzle::CompletePuzzle() {
    if (LevelManager_Jigsaw* level = TheLevel()) level->useTimer = false;
    // Shown before the clip is asked to play on it.
    Widgets::Show(Picture.get(), true);
    if (auto* clips = Picture ? Picture->GetComponent<ClipPlayer>() : nullptr) {
        clips->SetEnabled(true);
        clips->Play("FadeIn");
    }
    co_await WaitSeconds{1};
    // The level is looked up afresh after the wait, and its own component runs the next routine.
    if (LevelManager_Jigsaw* level = TheLevel()) level->StartRoutine("MoveToCharacterSelection", level->MoveToCharacterSelection());
}
