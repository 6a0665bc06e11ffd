/*
 * Redraws the badge row from the level's score on each update and keeps no progress of its own, so
 * a changed score shows by itself.
 */
#include "minigames/driving_test/gate_board.h"

#include <cmath>

#include "engine/time.h"
#include "minigames/driving_test/level_manager_driving_test.h"

void GateBoard::Update() {
    if (!level) return;
    const int done = level->curScore;
    // Swings between 0.88 and 1.12 about once a second.
    const float pulse = 1 + 0.12f * std::sin(Time::time() * 6);
    for (size_t i = 0; i < badges.size(); ++i) {
        const int n = static_cast<int>(i);
        // With a score of 2, ticks 0 and 1 show and badge 2 pulses.
        if (i < ticks.size() && ticks[i] && ticks[i]->activeSelf() != (n < done)) ticks[i]->SetActive(n < done);
        if (badges[i]) {
            float s = n == done ? pulse : 1;
            badges[i]->transform.localScale = {s, s, 1};
        }
    }
}
