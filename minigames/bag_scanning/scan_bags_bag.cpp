/*
 * Packs a bag with three random things and judges whether it answers the current search. Packing
 * waits for Start, which runs once the scanner area is shown; the flagged bag then fills the
 * level's search squares, and isCorrectBag later reads those squares back.
 */
#include "minigames/bag_scanning/scan_bags_bag.h"

#include <algorithm>

#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "minigames/bag_scanning/level_manager_scan_bags.h"

namespace {
LevelManager_ScanBags* TheLevel() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_ScanBags>() : nullptr;
}
}  // namespace

void ScanBags_Bag::Start() {
    if (PossibleItems.size() < 3) Log::Error("ScanBags_Bag: \"{}\" has {} things to pack; it needs three", name(), PossibleItems.size());
    for (int i = 0; i < 3 && !PossibleItems.empty(); ++i) {
        size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(PossibleItems.size())));
        ItemsInBag.push_back(PossibleItems[pick]);
        // Taking the pick out of the list keeps the same entry from being packed twice.
        PossibleItems.erase(PossibleItems.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    if (objective && ItemsInBag.size() == 3)
        if (LevelManager_ScanBags* level = TheLevel()) level->AssignSearchForItems(ItemsInBag[2], ItemsInBag[0], ItemsInBag[1]);
}

bool ScanBags_Bag::isCorrectBag() const {
    if (objective) return true;
    LevelManager_ScanBags* level = TheLevel();
    if (!level) return false;
    // An empty search picture fails the test, so an unflagged bag cannot pass before there is
    // something to look for.
    for (const Ref<SceneObject>& wanted : {level->Item1, level->Item2, level->Item3}) {
        SpritePtr sprite = Widgets::GetSprite(wanted.get());
        if (!sprite || std::find(ItemsInBag.begin(), ItemsInBag.end(), sprite) == ItemsInBag.end()) return false;
    }
    return true;
}

void ScanBags_Bag::OnTriggerEnter2D(Collider2D&) {
    if (LevelManager_ScanBags* level = TheLevel()) level->UpdateCases();
}
