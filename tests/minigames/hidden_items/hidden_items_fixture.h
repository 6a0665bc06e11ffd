#pragma once
// The real hidden items scene on the real physics, played with the finger through the Harness:
// things are dragged out of the cupboard and let go over the evidence box.
#include <string>
#include <vector>

#include "core/reference_manager.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/hidden_items/hi_item.h"
#include "minigames/hidden_items/hi_spawner.h"
#include "minigames/hidden_items/hidden_items_scene.h"
#include "minigames/hidden_items/level_manager_hidden_items.h"
#include "tests/minigames/level_fixture.h"

struct HiddenItemsFixture : LevelFixture<LevelManager_HiddenItems> {
    explicit HiddenItemsFixture(const LevelMode& mode = {}) : LevelFixture(ActivityId::HiddenItems, HiddenItemsScene::Build, mode) {}
    HI_Item* Target() { return level().HiddenItems.empty() ? nullptr : level().HiddenItems.front().get(); }
    HI_Spawner& Place(int n) { return *SceneObject::Find("Place " + std::to_string(n))->GetComponent<HI_Spawner>(); }
    // A thing in the cupboard that is not the one to find, nor anywhere in the list.
    HI_Item* NotInList() {
        for (int n = 1; n <= HiddenItemsScene::kShelves * HiddenItemsScene::kPlacesPerShelf; ++n) {
            HI_Item* item = Place(n).HeldItem();
            bool listed = false;
            for (auto& r : level().HiddenItems) listed = listed || r.get() == item;
            if (item && !listed) return item;
        }
        return nullptr;
    }
    static Vector2 At(const HI_Item& item) { return {item.transform().Position().x, item.transform().Position().y}; }
    static Vector2 Box() {
        Vector3 p = SceneObject::Find("DropCollider")->transform.Position();
        return {p.x, p.y};
    }
    // Picks the thing up, carries it to `to` (the thing shows one unit above the finger) and lets go.
    void Drag(HI_Item& item, Vector2 to) {
        h.PressWorld(At(item));
        h.DragToWorld({to.x, to.y - 1}, 0.3f);
        h.Step(3);
        h.Release();
    }
    void DragToBox(HI_Item& item) { Drag(item, Box()); }
    // Drops the thing to find, then waits out the cupboard's refresh.
    void FindOne() {
        HI_Item* target = Target();
        ASSERT_NE(target, nullptr);
        DragToBox(*target);
        h.Advance(2.2f);
    }
};
