// The luggage scanner from the map at the rank that opens it: the tutorial, then at each
// difficulty the scanner switched on and the bags slid through until the screen shows the three
// things asked for (a wrong bag confirmed first); then a time-out with retry and exit.
#include <algorithm>

#include "core/widgets.h"
#include "minigames/bag_scanning/level_manager_scan_bags.h"
#include "tests/e2e/play_through.h"

namespace {
LevelManager_ScanBags& Level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_ScanBags>(); }

// What a child compares: the three things to look for, and the three on the scanner's screen.
std::vector<SpritePtr> Pictures(const char* a, const char* b, const char* c) {
    std::vector<SpritePtr> out;
    for (const char* name : {a, b, c}) out.push_back(Widgets::GetSprite(SceneObject::Find(name)));
    std::sort(out.begin(), out.end());
    return out;
}
bool ScreenShowsThem() {
    auto wanted = Pictures("Item1", "Item2", "Item3");
    return Level().currentCase > 0 && wanted.front() && Pictures("BaggedItem1", "BaggedItem2", "BaggedItem3") == wanted;
}

void Slide(PlayThrough& p, const char* arrow) {
    ASSERT_TRUE(p.h.Tap(arrow));
    p.h.Advance(1.5f);
}

// Slides the row along (and back from the end) until the screen matches, then presses the tick.
void ConfirmTheRightBag(PlayThrough& p) {
    for (int slides = 0; slides < 40; ++slides) {
        if (ScreenShowsThem()) {
            ASSERT_TRUE(p.h.Tap("ConfirmButton"));
            return;
        }
        Slide(p, Level().currentCase == Level().TotalBagCount ? "LeftArrow" : "RightArrow");
        if (Level().currentCase == Level().TotalBagCount)
            while (Level().currentCase > 1 && !ScreenShowsThem()) Slide(p, "LeftArrow");
    }
    FAIL() << "no bag showed the three things";
}

void WinScanBags(PlayThrough& p, int difficulty) {
    ASSERT_TRUE(p.h.RunUntil([] { return SceneObject::Find("OnBttn") != nullptr; }, 5));
    p.h.Advance(1);
    p.Shot("scanner-off-" + std::to_string(difficulty));
    ASSERT_TRUE(p.h.Tap("OnBttn"));
    p.h.Advance(0.5f);
    Slide(p, "RightArrow");
    p.Shot("scanner-on-" + std::to_string(difficulty));
    // A wrong bag first: the cross, and nothing counted.
    while (ScreenShowsThem()) Slide(p, "RightArrow");
    ASSERT_TRUE(p.h.Tap("ConfirmButton"));
    p.Shot("scanner-cross");
    EXPECT_EQ(Level().bagsCorrect, 0);
    for (int right = 1; right <= Level().BagsToGetCorrect; ++right) {
        ConfirmTheRightBag(p);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(Level().bagsCorrect, right);
        if (right == 1) p.Shot("scanner-tick");
    }
}
}  // namespace

TEST(PlayThroughBagScanning, TutorialThenEveryDifficultyThenATimeOut) {
    PlayThrough p("bag-scanning");
    p.h.Step(2);
    p.WinEveryDifficulty(
        ActivityId::BagScanning, "bag-scanning",
        [&] {
            // One bag, switched on and confirmed as its captions say.
            p.h.Advance(1);
            p.Shot("bag-scanning-tutorial-scanner-off");
            ASSERT_TRUE(p.h.Tap("OnBttn"));
            p.h.Advance(0.5f);
            Slide(p, "RightArrow");
            ASSERT_TRUE(p.h.Tap("ConfirmButton"));
        },
        [&](int difficulty) { WinScanBags(p, difficulty); });
    if (HasFatalFailure()) return;
    EXPECT_EQ(PlayThrough::gm().Lvl7_curMaxDifficulty, 4) << "every level done";

    p.PlayFromMap(ActivityId::BagScanning, 3, "bag-scanning-popup-time-out");
    if (HasFatalFailure()) return;
    p.TimeOutRetryAndExit(ActivityId::BagScanning);
}
