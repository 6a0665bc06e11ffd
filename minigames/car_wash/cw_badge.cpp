/*
 * Hides the level's car badges before showing the picked one, so a new pick replaces the old.
 */
#include "minigames/car_wash/cw_badge.h"

#include "minigames/car_wash/level_manager_car_wash.h"

void CW_Badge::SelectBadge() {
    auto* level = LevelManager_CarWash::Of(*this);
    if (level)
        for (auto& badge : level->WorldBadges)
            if (badge) badge->SetActive(false);
    if (WorldBadge) WorldBadge->SetActive(true);
}
