/*
 * Turns a slot's progress into stars every frame: curMax 3 means two levels completed, so two
 * stars show.
 */
#include "screens/map/ms_level_bubble.h"

#include "core/game_manager.h"
#include "core/widgets.h"

void MS_LevelBubble::ShowStars(int count) {
    // A count out of range leaves the stars as they were.
    if (count < 0 || count > 3) return;
    Widgets::Show(Star1.get(), count >= 1);
    Widgets::Show(Star2.get(), count >= 2);
    Widgets::Show(Star3.get(), count >= 3);
}

void MS_LevelBubble::Update() {
    if (thisLvl < 1 || thisLvl > Activities::kSlotCount || !GameManager::instance) return;
    ShowStars(GameManager::instance->Slot(thisLvl).curMax - 1);
}
