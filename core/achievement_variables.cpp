/*
 * Turns a flag number into a reference to its field, so callers can read or set it.
 */
#include "core/achievement_variables.h"

bool& AchievementVariables::MinigameFlag(int k) {
    static bool scratch = false;
    switch (k) {
        case 1: return Minigame1;
        case 2: return Minigame2;
        case 3: return Minigame3;
        case 4: return Minigame4;
        case 5: return Minigame5;
        case 6: return Minigame6;
        case 7: return Minigame7;
        case 8: return Minigame8;
        case 9: return Minigame9;
        case 10: return Minigame10;
        // Cleared at each call, so a value written through an unknown number is not read back.
        default: scratch = false; return scratch;
    }
}
