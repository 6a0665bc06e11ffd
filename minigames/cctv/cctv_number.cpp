/*
 * Tracks which touch points of a digit are still unpassed and ends the digit when none are left. A
 * touched point reports to the shape above it, which drops and hides the point; the pass that
 * empties the list starts the closing routine. That routine takes the digit out of the level's
 * code and asks the level for the next one.
 */
#include "minigames/cctv/cctv_number.h"

#include <algorithm>

#include "engine/animator.h"
#include "minigames/cctv/level_manager_cctv.h"
#include "screens/face_paint/facepaint_creator.h"

void CCTV_Collider::OnTouchOver() {
    auto* number = sceneObject().GetComponentInParent<CCTV_Number>();
    if (!number) return;
    if (Facepaint_Creator* pad = number->creator.get(); pad && !pad->thisLine) pad->CreateLine();
    number->ChangeFillRate(*this);
}

void CCTV_Number::ChangeFillRate(CCTV_Collider& col) {
    Ref<CCTV_Collider> point = col;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), point), colliders.end());
    col.sceneObject().SetActive(false);
    // Any order: the digit is done when no point is left.
    bool left = std::any_of(colliders.begin(), colliders.end(), [](const Ref<CCTV_Collider>& c) { return static_cast<bool>(c); });
    // The flag keeps another call with an already empty list from starting the routine again
    // during its one-second wait.
    if (!left && !finishing) {
        finishing = true;
        StartRoutine(FinishNumber());
    }
}

void CCTV_Number::EnableNextCollider(CCTV_Collider& col) {
    Ref<CCTV_Collider> point = col;
    auto it = std::find(colliders.begin(), colliders.end(), point);
    if (it != colliders.end() && it + 1 != colliders.end() && *(it + 1)) (*(it + 1))->sceneObject().SetActive(true);
}

Routine CCTV_Number::FinishNumber() {
    if (auto* animator = GetComponentInChildren<Animator>()) animator->Play("FadeIn");
    co_await WaitSeconds{1};
    auto* level = LevelManager_CCTV::Of(*this);
    // The finished digit is the front of the code. It must be erased before SpawnNextNumber, which
    // shows whatever is at the front by then.
    if (level && !level->ThisCode.empty()) {
        if (SceneObject* background = level->BackgroundOf(level->ThisCode.front())) background->SetActive(false);
        level->ThisCode.erase(level->ThisCode.begin());
    }
    if (thisNumberIcon) thisNumberIcon->SetActive(true);
    sceneObject().SetActive(false);
    if (level) level->SpawnNextNumber();
}
