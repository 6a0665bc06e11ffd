#pragma once
// The real luggage scanner scene, played with the finger through the Harness: the on button,
// the arrows and the tick, reading the three things to look for and the screen as a child does.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/activities.h"
#include "core/core_scenes.h"
#include "core/widgets.h"
#include "engine/scene_manager.h"
#include "minigames/bag_scanning/bag_scanning_scene.h"
#include "minigames/bag_scanning/level_manager_scan_bags.h"
#include "minigames/bag_scanning/scan_bags_bag.h"
#include "tests/core/core_fixture.h"

struct ScanBagsMode {
    int difficulty = 1;
    int curMax = 1;
    bool tutorial = false;
    std::function<void()> afterBuild{};
};

struct ScanBagsFixture : CoreFixture {
    static const char* Scene() { return Activities::Get(ActivityId::BagScanning).scene; }

    explicit ScanBagsFixture(ScanBagsMode mode = {}) {
        SceneCatalogue::Register(Scene(), [mode] {
            BagScanningScene::Build();
            if (mode.afterBuild) mode.afterBuild();
        });
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        auto slot = gm().Slot(7);
        slot.difficulty = mode.difficulty;
        slot.curMax = mode.curMax;
        slot.tutorial = mode.tutorial;
        h.LoadScene(Scene());
        h.Step(2);
    }

    LevelManager_ScanBags& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_ScanBags>(); }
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
