/*
 * Puts an item at this place, gives it a random picture and registers the place with the level.
 * Start does this with a fade-in; SpawnItem leaves the new item invisible, so its caller has to
 * play the fade. HeldItem searches the children on each call, so a dropped item stops counting at
 * once.
 */
#include "minigames/hidden_items/hi_spawner.h"

#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/hidden_items/hi_item.h"
#include "minigames/hidden_items/level_manager_hidden_items.h"

namespace {
LevelManager_HiddenItems* TheLevel() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_HiddenItems>() : nullptr;
}
}  // namespace

void HI_Spawner::Start() {
    // With SetSpawn off the place stays empty until SpawnItem is called.
    if (SetSpawn) Fill(true);
}

void HI_Spawner::SpawnItem() { Fill(false); }

void HI_Spawner::Fill(bool fadeIn) {
    // Leaves before the registration below, so an unfilled place is not reported to the level.
    if (!Item) {
        if (!complained) Log::Error("HI_Spawner: \"{}\" has no item template; the place stays empty", name());
        complained = true;
        return;
    }
    SceneObject& item = Instantiate(Item, &transform(), transform().Position(), 0);
    if (auto* renderer = item.GetComponent<SpriteRenderer>()) {
        if (!PossibleSpawns.empty())
            renderer->sprite = PossibleSpawns[static_cast<size_t>(Random::Range(0, static_cast<int>(PossibleSpawns.size())))];
        else if (!complained) Log::Error("HI_Spawner: \"{}\" has no pictures to fill with", name());
        complained = complained || PossibleSpawns.empty();
        // Starts fully transparent, so it cannot flash up before its fade.
        renderer->color = Color{1, 1, 1, 0};
    }
    if (fadeIn) Clips::Play(&item, "FadeIn");
    // Appended without a duplicate check: a refill lists the place again unless the list was
    // emptied first.
    if (LevelManager_HiddenItems* level = TheLevel()) level->SpawnedItems.push_back(Ref<HI_Spawner>(this));
}

HI_Item* HI_Spawner::HeldItem() const {
    // A dropped item remains a child while it fades and may sit beside its replacement, so both
    // tests pass over it.
    for (Transform* child : transform().Children())
        if (auto* item = child->sceneObject().GetComponent<HI_Item>(); item && !item->Dropped() && !child->sceneObject().IsDestroyPending())
            return item;
    return nullptr;
}
