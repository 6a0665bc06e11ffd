/*
 * Looks up each difficulty's row and turns a running score into stars, keeping no state, so the
 * caller carries the stars earned so far.
 */
#include "minigames/parking/parking_rules.h"

namespace ParkingRules {
DifficultyRow ForDifficulty(int difficulty) {
    using Pickup = DifficultyRow::Pickup;
    switch (difficulty) {
        case 1: return {.carsFactor = 1, .shownMarks = 4, .markSpacing = 154.5f};
        case 2: return {.carsFactor = 2, .shownMarks = 7, .markSpacing = 67.5f, .pickup = Pickup::Double};
        case 3: return {.carsFactor = 4, .shownMarks = -1, .markSpacing = 35, .pickup = Pickup::Triple};
        case 4: return {.carsFactor = 4, .shownMarks = 0};
        default: return {.known = false};
    }
}

int StarsForScore(int curScore, int maxScore, int previous) {
    if (curScore == maxScore) return 3;
    // Integer thirds: a maxScore of 12 gives two stars at 8 and one at 4, while 5 keeps
    // `previous`.
    if (curScore == 2 * (maxScore / 3)) return 2;
    if (curScore == maxScore / 3) return 1;
    return previous;
}
}  // namespace ParkingRules
