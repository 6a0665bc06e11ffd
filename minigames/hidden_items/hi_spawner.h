#pragma once
// A place in the cupboard. It fills itself with a copy of its item template showing one of its
// pictures at random, and tells the level it holds something.
#include <vector>

#include "core/start_order.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class HI_Item;

class HI_Spawner : public Component {
public:
    bool SetSpawn = true;
    std::vector<SpritePtr> PossibleSpawns;
    Prefab Item;

    // The places fill before the level's controller draws the first things to find from them.
    int ExecutionOrder() const override { return StartOrder::kController - 5; }
    void Start() override;
    // A new item at the place, see-through until it fades in.
    void SpawnItem();
    // The item the place holds (one not on its way out), or nullptr.
    HI_Item* HeldItem() const;

private:
    void Fill(bool fadeIn);
    bool complained = false;  // broken data is logged once, not at every refill
};
