/*
 * Lets a loose piece be dragged and lands it on its slot. Touch handlers move the piece, while
 * trigger contacts with the matching slot start WaitThenPlace, whether or not the piece is still
 * held. That routine shares colliding and started with the contact handlers and ends by handing
 * the piece to the puzzle for removal.
 */
#include "minigames/jigsaw/jigsaw_piece.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "engine/audio_source.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/jigsaw/jigsaw_puzzle.h"
#include "minigames/jigsaw/level_manager_jigsaw.h"

namespace {
LevelManager_Jigsaw* TheLevel() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_Jigsaw>() : nullptr;
}
void Order(Component& c, int order) {
    if (auto* r = c.GetComponent<SpriteRenderer>()) r->sortingOrder = order;
}
}  // namespace

void Jigsaw_Piece::OnTouchDown() {
    // A refused touch leaves held false, so the drag and release that follow are ignored too.
    if (GameManager::instance && !GameManager::instance->playerHasControl) return;
    held = true;
    Order(*this, kHeldOrder);
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), PickUpSound);
}

void Jigsaw_Piece::OnTouchDrag() {
    if (!held) return;
    const Vector3 finger = Input::PointerWorldPosition();
    transform().localPosition = {finger.x, finger.y, 0};
    transform().localRotation = 0;
}

void Jigsaw_Piece::OnTouchUp() {
    if (!held) return;
    held = false;
    Order(*this, kLooseOrder);
}

void Jigsaw_Piece::OnTriggerEnter2D(Collider2D& other) {
    if (!JigsawRules::SlotTakes(other.sceneObject().name(), pos)) return;
    colliding = true;
    // A further contact with the slot does not start a second wait while started is set; leaving
    // the slot clears it for another try.
    if (!started) StartRoutine(WaitThenPlace(Ref<SceneObject>(other.sceneObject())));
}

void Jigsaw_Piece::OnTriggerExit2D(Collider2D& other) {
    if (!JigsawRules::SlotTakes(other.sceneObject().name(), pos)) return;
    colliding = false;
    started = false;
}

Routine Jigsaw_Piece::WaitThenPlace(Ref<SceneObject> slot) {
    started = true;
    co_await WaitSeconds{JigsawRules::kHoverSeconds};
    // Leaving the slot clears colliding, so a piece that is off it when the wait ends stays loose.
    if (!colliding) co_return;
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), PlacedSound);
    co_await WaitSeconds{JigsawRules::kLandSeconds};
    LevelManager_Jigsaw* level = TheLevel();
    // Checked after the waits, since the slot or level may have gone meanwhile.
    if (!slot || !level) co_return;
    if (level->CorrectEffect) Instantiate(level->CorrectEffect, slot->transform.Position());
    if (auto* drawn = slot->GetComponent<SpriteRenderer>()) drawn->SetEnabled(true);
    // Comes last because it destroys the object this routine belongs to; by then the slot's own
    // drawing has taken the piece's place.
    if (level->ingamePuzzle) level->ingamePuzzle->RemovePiece(sceneObject());
}
