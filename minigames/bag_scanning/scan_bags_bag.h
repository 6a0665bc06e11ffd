#pragma once
// A bag on the scanner's belt: three different things packed at random when it first shows. The
// bag to find gives the level its three things to look for.
#include <vector>

#include "engine/component.h"
#include "engine/sprite.h"

class ScanBags_Bag : public Component {
public:
    std::vector<SpritePtr> PossibleItems;
    std::vector<SpritePtr> ItemsInBag;
    bool objective = false;

    void Start() override;
    // The bag to find, or one that holds every thing the level asks for right now.
    bool isCorrectBag() const;
    // Sliding into the scanner's window shows the bag in it on the screen.
    void OnTriggerEnter2D(Collider2D& other) override;
};
