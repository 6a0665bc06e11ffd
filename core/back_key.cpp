/*
 * Spends each back key press on one step, trying the card, then the popups from last to first,
 * then the scene's own back.
 */
#include "core/back_key.h"

#include "core/coming_soon.h"
#include "engine/input.h"

void BackKey::LateUpdate() {
    if (!Input::BackKeyDown()) return;
    Input::TakeBackKey();
    GoBack();
}

bool BackKey::GoBack() {
    if (ComingSoon::CloseIfOpen()) return true;
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if (it->object && it->object->activeInHierarchy()) {
            // An active popup without a close callback still uses up the press.
            if (it->close) it->close();
            return true;
        }
    }
    if (!back) return false;
    back();
    return true;
}
