/*
 * Moves one print object to the touch point, so touches leave no trail.
 */
#include "minigames/bag_scanning/fingerprint.h"

#include "engine/input.h"

void Fingerprint::OnTouchOver() {
    if (!thisFingerprint) return;
    const Vector3 finger = Input::PointerWorldPosition();
    thisFingerprint->transform.localPosition = {finger.x, finger.y, 0};
}
