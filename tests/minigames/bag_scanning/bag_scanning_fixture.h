#pragma once
// The real luggage scanner scene, played with the finger through the Harness: the on button,
// the arrows and the tick, reading the three things to look for and the screen as a child does.
#include <algorithm>
#include <string>
#include <vector>

#include "core/widgets.h"
#include "minigames/bag_scanning/bag_scanning_scene.h"
#include "minigames/bag_scanning/level_manager_scan_bags.h"
#include "minigames/bag_scanning/scan_bags_bag.h"
#include "tests/minigames/level_fixture.h"

struct ScanBagsFixture : LevelFixture<LevelManager_ScanBags> {
    explicit ScanBagsFixture(const LevelMode& mode = {}) : LevelFixture(ActivityId::BagScanning, BagScanningScene::Build, mode) {}
    static SpritePtr Shown(const Ref<SceneObject>& o) { return Widgets::GetSprite(o.get()); }
    std::vector<SpritePtr> LookFor() { return {Shown(level().Item1), Shown(level().Item2), Shown(level().Item3)}; }
    std::vector<SpritePtr> OnScreen() { return {Shown(level().BaggedItem1), Shown(level().BaggedItem2), Shown(level().BaggedItem3)}; }
    static bool SameThings(std::vector<SpritePtr> a, std::vector<SpritePtr> b) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b && !a.empty() && a.front();
    }
    void SwitchOn() {
        ASSERT_TRUE(h.Tap("OnBttn"));
        h.Step(2);
    }
    // Slides the row one bag on (or back) and waits for it to settle in the window.
    void Next() {
        ASSERT_TRUE(h.Tap("RightArrow"));
        h.Advance(1.5f);
    }
    void Previous() {
        ASSERT_TRUE(h.Tap("LeftArrow"));
        h.Advance(1.5f);
    }
    void Confirm() { ASSERT_TRUE(h.Tap("ConfirmButton")); }
    // Slides bags through until the screen shows the three things looked for, and confirms it.
    bool ConfirmTheRightBag() {
        for (int tries = 0; tries < 2 * level().TotalBagCount; ++tries) {
            if (level().currentCase > 0 && SameThings(OnScreen(), LookFor())) {
                Confirm();
                return true;
            }
            if (level().currentCase == level().TotalBagCount) {
                while (level().currentCase > 1) Previous();
                continue;
            }
            Next();
        }
        return false;
    }
    // Puts the bag at this 1-based position in the window.
    void GoTo(int position) {
        while (level().currentCase < position) Next();
        while (level().currentCase > position) Previous();
    }
};
