/*
 * Takes a car from the finger's press to its bay. Pressing lifts it above the others and starts
 * its sounds, dragging moves it while canBeMoved holds, and letting go tests it against the one
 * bay its carNum names. Park then locks the car, switches off both colliders and reports to the
 * level, which counts the cars left.
 */
#include "minigames/numbers_match/match_car.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/reference_manager.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/numbers_match/level_manager_numbers_match.h"

namespace {
SpriteRenderer* RendererOf(SceneObject& car, const char* child) {
    Transform* t = car.transform.Find(child);
    return t ? t->sceneObject().GetComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

// Tries the object named "Level" first, then the reference manager's. It may return null, so
// callers test the result.
LevelManager_NumbersMatch* MatchCar::Level() {
    if (SceneObject* level = SceneObject::Find("Level"))
        if (auto* l = level->GetComponent<LevelManager_NumbersMatch>()) return l;
    ReferenceManager* refs = ReferenceManager::Main();
    SceneObject* level = refs ? refs->Level.get() : nullptr;
    return level ? level->GetComponent<LevelManager_NumbersMatch>() : nullptr;
}

// Counts from 0, unlike carNum: thisNum 2 shows the third picture, the one that goes with carNum
// 3.
void MatchCar::RandomNumber(int thisNum) {
    LevelManager_NumbersMatch* level = Level();
    if (!level || thisNum < 0 || thisNum >= static_cast<int>(level->numbers.size())) return;
    if (SpriteRenderer* number = RendererOf(sceneObject(), "Number")) number->sprite = level->numbers[static_cast<size_t>(thisNum)];
}

void MatchCar::SetDrawOrder(int body, int number, int tick) {
    if (auto* r = GetComponent<SpriteRenderer>()) r->sortingOrder = body;
    if (SpriteRenderer* r = RendererOf(sceneObject(), "Number")) r->sortingOrder = number;
    if (SpriteRenderer* r = RendererOf(sceneObject(), "Tick")) r->sortingOrder = tick;
}

void MatchCar::OnTouchDown() {
    // The car in the finger is drawn above every car still to park.
    if (LevelManager_NumbersMatch* level = Level())
        for (auto& other : level->ObjectiveCars)
            if (MatchCar* car = other ? other->GetComponent<MatchCar>() : nullptr) car->SetDrawOrder(1, 2, 3);
    // The loop has put every waiting car, this one included, back to 1 to 3, so the car held
    // before drops down and this one alone rises to 4 to 6.
    SetDrawOrder(4, 5, 6);
    if (SoundManager::SfxMuted()) return;
    PlayOnce(GetComponent<AudioSource>(), Horn);
    // The engine purrs while the car is driven about.
    if (EngineAS && canBeMoved && EngineAS->clip) {
        EngineAS->SetLoop(true);
        EngineAS->Play();
    }
}

void MatchCar::OnTouchDrag() {
    if (canBeMoved)
        if (Camera* cam = Camera::main()) {
            Vector3 w = cam->ScreenToWorldPoint(Input::PointerPosition());
            // A point outside the box is ignored rather than clamped: at x = 8.2 the car stays at
            // its last accepted place.
            if (w.x > -kHalfWidth && w.x < kHalfWidth && w.y > -kHalfHeight && w.y < kHalfHeight) transform().localPosition = {w.x, w.y, 0};
        }
    // Cars may start at their area's angle; the first drag straightens them.
    transform().localRotation = 0;
}

void MatchCar::OnTouchUp() {
    // Comes before the checks, so the engine stops wherever the car is let go.
    if (EngineAS) EngineAS->Stop();
    LevelManager_NumbersMatch* level = Level();
    if (!canBeMoved || !level || carNum < 1 || carNum > static_cast<int>(level->Areas.size())) return;
    SceneObject* area = level->Areas[static_cast<size_t>(carNum - 1)].get();
    auto* mine = GetComponent<BoxCollider2D>();
    auto* bay = area ? area->GetComponent<BoxCollider2D>() : nullptr;
    // Touching the bay is enough; Park moves the car to its exact place.
    if (mine && bay && mine->IsTouching(*bay)) Park(*area);
}

void MatchCar::Park(SceneObject& area) {
    canBeMoved = false;
    if (auto* mine = GetComponent<Collider2D>()) mine->SetEnabled(false);
    if (auto* bay = area.GetComponent<Collider2D>()) bay->SetEnabled(false);
    transform().SetPosition(area.transform.Position());
    if (Transform* tick = transform().Find("Tick"))
        if (auto* clips = tick->sceneObject().GetComponent<ClipPlayer>()) clips->Play("TickPopIn");
    // Takes the car out of ObjectiveCars, so later presses on other cars don't raise it from the
    // low order set next.
    if (LevelManager_NumbersMatch* level = Level()) level->Placed(sceneObject());
    // Parked cars lie under the ones still to park.
    SetDrawOrder(-2, -1, 0);
    // Muting skips just the sounds, as the parking is complete by now.
    if (SoundManager::SfxMuted()) return;
    AudioSource* source = GetComponent<AudioSource>();
    PlayOnce(source, Horn);
    PlayOnce(source, Correct);
}
