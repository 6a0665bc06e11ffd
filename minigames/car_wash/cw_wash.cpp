/*
 * Turns touches and trigger contacts into the washing progress that the level controller counts.
 * With the sponge chosen, a touched spot shows its foam and joins the level's Soaps list; the hose
 * then shrinks each spot it meets and, if held long enough, has it marked WashedOff and hidden.
 * The puddle undoes this once the washing step is complete.
 */
#include "minigames/car_wash/cw_wash.h"

#include <algorithm>

#include "core/achievements_manager.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/car_wash/level_manager_car_wash.h"

namespace {
CW_Soap* SoapOf(Collider2D& other) {
    SceneObject& o = other.sceneObject();
    return o.name().rfind("Soap ", 0) == 0 ? o.GetComponent<CW_Soap>() : nullptr;
}
}  // namespace

SceneObject* CW_Soap::Foam() const { return transform().ChildCount() > 0 ? &transform().GetChild(0).sceneObject() : nullptr; }

void CW_Soap::OnTouchEnter() {
    auto* level = LevelManager_CarWash::Of(*this);
    if (!level || level->ItemSelected != LevelManager_CarWash::Item::Soap) return;
    if (SceneObject* foam = Foam()) foam->SetActive(true);
    Ref<SceneObject> self = sceneObject();
    // A spot is listed once however often it is rubbed: the controller compares the list's size
    // with kSoapSpots, and duplicates would bring out the hose early.
    if (std::find(level->Soaps.begin(), level->Soaps.end(), self) == level->Soaps.end()) level->Soaps.push_back(self);
    beenSoaped = true;
}

void CW_Soap::StartWashOff() {
    // Drops a wait still running, so the two seconds count from the latest contact.
    StopRoutine(washing);
    if (auto* animator = GetComponent<Animator>()) animator->Play("Washoff", 0);
    washing = StartRoutine(WashOff());
}

void CW_Soap::CancelWashOff() {
    if (!washing) return;
    StopRoutine(washing);
    washing = {};
    if (!sceneObject().activeInHierarchy()) return;
    // The spot comes back whole, ready for another two seconds.
    if (auto* animator = GetComponent<Animator>()) animator->Play("New State", 0);
    transform().localScale = {1, 1, 1};
}

Routine CW_Soap::WashOff() {
    co_await WaitSeconds{kWashOffSeconds};
    // Cleared before the spot is hidden, so a CancelWashOff that follows finds nothing to undo.
    washing = {};
    WashedOff = true;
    sceneObject().SetActive(false);
}

void CW_Hose::OnTouchDrag() {
    const Vector3 finger = Input::PointerWorldPosition();
    // With the scene's offset of -0.6, a finger at y 1 puts the hose's middle at 1.6.
    transform().localPosition = {finger.x, finger.y - offset, transform().localPosition.z};
    transform().localRotation = 0;
}

void CW_Hose::OnTriggerEnter2D(Collider2D& other) {
    CW_Soap* soap = SoapOf(other);
    if (!soap) return;
    thisSoap = soap->sceneObject();
    soap->StartWashOff();
}

void CW_Hose::OnTriggerExit2D(Collider2D& other) {
    if (CW_Soap* soap = SoapOf(other)) soap->CancelWashOff();
}

void CW_Puddle::OnTouchDown() {
    auto* level = LevelManager_CarWash::Of(*this);
    if (!level || !level->Stage1Completed || level->BadgesStage) return;
    for (auto& spot : level->Soaps) {
        if (!spot) continue;
        if (auto* soap = spot->GetComponent<CW_Soap>()) {
            soap->beenSoaped = false;
            soap->WashedOff = false;
            if (SceneObject* foam = soap->Foam()) foam->SetActive(false);
        }
    }
    level->Soaps.clear();
    if (level->Dirt) {
        if (auto* sprite = level->Dirt->GetComponent<SpriteRenderer>()) sprite->color = Color::White();
        level->Dirt->SetActive(true);
        Clips::Play(level->Dirt.get(), "CreateDirt");
    }
    // The count and the flag go back along with the emptied list, or the controller would still
    // take the wash as done.
    level->SoapWashedOff = 0;
    level->Stage1Completed = false;
    // Back to the first step's words: a caption still asking for a later tool would lead nowhere.
    level->ShowStepOneText();
    if (auto* am = AchievementsManager::instance.get()) am->washCarTwice = true;
}
