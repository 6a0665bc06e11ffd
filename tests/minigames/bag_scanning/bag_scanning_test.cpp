/*
 * Plays the luggage scanner level through ScanBagsFixture and checks what the screen shows against
 * the level's own counters. A test builds the scene with a chosen LevelMode, switches the scanner
 * on, slides bags into the window and presses the tick, letting time run in between for slides,
 * rotations and captions. Positions run from 1, and currentCase is 0 until the first bag has slid
 * in. Some tests set fields such as objective, currentTime or bagsCorrect directly, to reach a
 * case without waiting for the draw or the clock.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/button.h"
#include "minigames/bag_scanning/scan_bags_rules.h"
#include "tests/core/sound_log.h"
#include "tests/minigames/bag_scanning/bag_scanning_fixture.h"

namespace {
// An unset reference counts as hidden, so a false result does not prove that the object exists.
bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

TEST(ScanBagsLevel, BagsInPlayAndRightBagsNeededByDifficulty) {
    struct Case {
        int difficulty, bags, needed;
    };
    for (auto c : {Case{1, 3, 3}, Case{2, 6, 4}, Case{3, 9, 5}}) {
        ScanBagsFixture f({.difficulty = c.difficulty});
        EXPECT_EQ(f.level().TotalBagCount, c.bags);
        EXPECT_EQ(f.level().BagsToGetCorrect, c.needed);
        EXPECT_EQ(Widgets::GetText(f.level().BagsCount.get()), "0/" + std::to_string(c.needed));
        // The position of the bag to find is checked only for its range, 1 to the number of bags,
        // so the test holds whichever bag is drawn.
        EXPECT_GE(f.level().ObjectivePosition(), 1);
        EXPECT_LE(f.level().ObjectivePosition(), c.bags);
        EXPECT_EQ(f.level().currentCase, 0);
        // The scanner starts switched off; once it is on, only the bags in play ride the belt
        // and the bag to find names the three things.
        EXPECT_TRUE(Shown(f.level().ScanningArea1));
        EXPECT_FALSE(Shown(f.level().ScanningArea2));
        f.SwitchOn();
        EXPECT_FALSE(Shown(f.level().OnBttn));
        int riding = 0;
        for (auto& bag : f.level().Bags) riding += bag->sceneObject().activeInHierarchy();
        EXPECT_EQ(riding, c.bags);
        ScanBags_Bag* objective = f.level().BagAt(f.level().ObjectivePosition());
        ASSERT_EQ(objective->ItemsInBag.size(), 3u);
        // A set drops duplicates, so a size of 3 means no thing was packed twice.
        EXPECT_EQ(std::set<SpritePtr>(objective->ItemsInBag.begin(), objective->ItemsInBag.end()).size(), 3u);
        // Item1, Item2 and Item3 show things 2, 0 and 1 of the bag, so the panel's order differs
        // from the bag's own, and a match with the screen has to ignore order, as SameThings does.
        EXPECT_EQ(f.LookFor(), (std::vector<SpritePtr>{objective->ItemsInBag[2], objective->ItemsInBag[0], objective->ItemsInBag[1]}));
    }
}

TEST(ScanBagsLevel, FourRightBagsWinTheMediumLevelAndOpenTheNext) {
    ScanBagsFixture f({.difficulty = 2, .curMax = 2});
    f.SwitchOn();
    for (int right = 1; right <= 4; ++right) {
        ASSERT_TRUE(f.ConfirmTheRightBag()) << right;
        f.h.Step();
        EXPECT_EQ(f.level().bagsCorrect, right);
        EXPECT_EQ(Widgets::GetText(f.level().BagsCount.get()), std::to_string(right) + "/4");
        // The last tick goes with the controls at the win.
        EXPECT_EQ(Shown(f.level().Tick), right < 4);
    }
    EXPECT_FALSE(f.level().useTimer);
    f.h.Advance(0.2f);
    EXPECT_TRUE(Shown(f.level().WinText));
    EXPECT_FALSE(Shown(f.level().GameUI)) << "the controls go with the win";
    f.h.Advance(3.2f);
    EXPECT_TRUE(f.level().completed);
    EXPECT_EQ(f.gm().currentMediumWins, 1);
    EXPECT_EQ(f.gm().Slot(7).curMax, 3);
}

TEST(ScanBagsConfirm, RightByContentsOrByObjectiveOnly) {
    enum class Kind { WrongBag, LookAlike, ReconfirmedNotNew, ReconfirmedNew };
    for (Kind kind : {Kind::WrongBag, Kind::LookAlike, Kind::ReconfirmedNotNew, Kind::ReconfirmedNew}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ScanBagsFixture f({.difficulty = 3});
        f.SwitchOn();
        auto& level = f.level();
        const int goal = level.ObjectivePosition();
        const int other = goal == 1 ? 2 : 1;
        ScanBags_Bag* otherBag = level.BagAt(other);
        // Only the contents are copied, not the objective, so a right answer here can come from
        // the contents alone.
        if (kind == Kind::LookAlike) otherBag->ItemsInBag = level.BagAt(goal)->ItemsInBag;
        if (kind == Kind::WrongBag || kind == Kind::LookAlike) {
            f.GoTo(other);
            f.Confirm();
            EXPECT_EQ(level.bagsCorrect, kind == Kind::LookAlike ? 1 : 0);
            EXPECT_EQ(Shown(level.Cross), kind == Kind::WrongBag);
            continue;
        }
        // Right by position: the bag loses its flag, and a new bag is drawn (forced here).
        f.GoTo(goal);
        f.Confirm();
        ASSERT_EQ(level.bagsCorrect, 1);
        ScanBags_Bag* first = level.BagAt(goal);
        EXPECT_FALSE(first->objective);
        // Replaces whatever bag was drawn, so that both outcomes are tested: the same bag again
        // counts a second time, and a bag no longer looked for leaves the count at 1.
        level.objective = kind == Kind::ReconfirmedNew ? Ref<ScanBags_Bag>(first) : Ref<ScanBags_Bag>(otherBag);
        // The panel still names the drawn bag, so it is refilled for the forced one in the same 2,
        // 0, 1 order; otherwise the things shown and the objective could disagree.
        level.AssignSearchForItems(level.objective->ItemsInBag[2], level.objective->ItemsInBag[0], level.objective->ItemsInBag[1]);
        f.h.Advance(1.5f);
        f.Confirm();
        EXPECT_EQ(level.bagsCorrect, kind == Kind::ReconfirmedNew ? 2 : 1);
    }
}

TEST(ScanBagsArrows, TheLeftArrowAtTheFirstBagOnlyClicksAndHidesTheMarkers) {
    ScanBagsFixture f({.difficulty = 2});
    f.SwitchOn();
    f.Next();
    EXPECT_EQ(f.level().currentCase, 1);
    EXPECT_FALSE(Widgets::Interactable(f.level().LeftArrow.get()));
    EXPECT_TRUE(Widgets::Interactable(f.level().RightArrow.get()));
    // Shown by hand, so that its disappearing later can be put down to PreviousCase.
    Widgets::Show(f.level().Cross.get(), true);
    const int clicks = SoundLog::Count(f.level().BttnPress->name);
    // Called directly because the arrow is not interactable at the first bag. The 3 seconds after
    // it are twice what the fixture allows for a slide, so a row that wrongly moved would have
    // left its place.
    f.level().PreviousCase();
    f.h.Advance(3);
    EXPECT_EQ(f.level().currentCase, 1);
    const Vector3 row = f.level().BagsGO->transform.localPosition;
    EXPECT_LT((Vector2{row.x, row.y} - f.level().BagsPositions[0]).Magnitude(), 0.01f) << "the first bag stays in the window";
    EXPECT_FALSE(Shown(f.level().Cross));
    EXPECT_EQ(SoundLog::Count(f.level().BttnPress->name), clicks + 1);
    // At the last bag the right arrow is the one that rests.
    f.GoTo(6);
    EXPECT_TRUE(Widgets::Interactable(f.level().LeftArrow.get()));
    EXPECT_FALSE(Widgets::Interactable(f.level().RightArrow.get()));
}

TEST(ScanBagsWindow, TheScreenRearrangesTheSameThreeThingsEveryFewSeconds) {
    ScanBagsFixture f;
    f.SwitchOn();
    // One rotation from the start, one more for each area switched over: they run together.
    EXPECT_EQ(f.level().Rotations(), 4);
    f.Next();
    ScanBags_Bag* bag = f.level().BagAt(1);
    std::vector<SpritePtr> last = f.OnScreen();
    EXPECT_EQ(last, bag->ItemsInBag) << "a bag sliding in shows its things in order";
    // Each rotation changes the screen every 3 seconds through its table of four, then rests 3
    // seconds more (the second and fourth arrangements are the same): never still for over 6.
    std::set<std::vector<SpritePtr>> seen;
    // still adds 0.1 for each step without a change and drops to 0 on a change; longest keeps its
    // peak over the 200 steps, 20 seconds in all.
    float still = 0, longest = 0;
    for (int i = 0; i < 20 * 10; ++i) {
        f.h.Advance(0.1f);
        std::vector<SpritePtr> now = f.OnScreen();
        ASSERT_TRUE(ScanBagsFixture::SameThings(now, bag->ItemsInBag));
        still = now == last ? still + 0.1f : 0;
        longest = std::max(longest, still);
        last = now;
        seen.insert(now);
    }
    // The extra 0.05 is half a step: it absorbs rounding in the summed tenths but not one more
    // still step.
    EXPECT_LE(longest, 6.05f);
    const auto& items = bag->ItemsInBag;
    // Each entry lists which thing goes in each place: 2, 0, 1 would ask for things 2, 0 and 1 to
    // have been on screen in that order.
    for (const auto& order : ScanBagsRules::kArrangements)
        EXPECT_TRUE(
            seen.count({items[static_cast<size_t>(order[0])], items[static_cast<size_t>(order[1])], items[static_cast<size_t>(order[2])]}));
}

TEST(ScanBagsTutorial, OneBagOneRightAnswerThenThePopup) {
    ScanBagsFixture f({.tutorial = true});
    auto& level = f.level();
    EXPECT_FALSE(level.useTimer);
    EXPECT_EQ(level.TotalBagCount, 1);
    EXPECT_TRUE(Shown(level.TutText1) && Shown(level.Part1Prompt));
    f.SwitchOn();
    EXPECT_TRUE(Shown(level.TutText2) && Shown(level.Part2Prompt));
    EXPECT_FALSE(Shown(level.TutText1) || Shown(level.Part1Prompt));
    f.Next();
    f.h.Advance(6);
    EXPECT_TRUE(Shown(level.TutText3));
    f.Confirm();
    f.h.Advance(1.6f);
    EXPECT_TRUE(Shown(level.TutorialPopup));
    EXPECT_FALSE(level.completed) << "the tutorial never completes the level";
    EXPECT_EQ(level.bagsCorrect, 0);
}

TEST(ScanBagsTimeUp, TheScannerGoesAndALatePressDoesNotWin) {
    ScanBagsFixture f;
    auto& level = f.level();
    f.SwitchOn();
    f.GoTo(level.ObjectivePosition());
    // One short of the win with the right bag in the window, so a press that still counted would
    // win. The clock is cut to 0.05 only after GoTo, whose slides take 1.5 seconds each and would
    // run it out.
    level.bagsCorrect = level.BagsToGetCorrect - 1;
    level.currentTime = 0.05f;
    f.h.Advance(0.3f);
    EXPECT_FALSE(Shown(level.ScanningArea2));
    EXPECT_FALSE(Shown(level.GameUI));
    EXPECT_FALSE(Shown(level.thisTimer));
    EXPECT_TRUE(Shown(level.LoseText));
    // The tick is still on screen under the lose caption; pressing it now counts for nothing.
    f.Confirm();
    f.h.Advance(4);
    EXPECT_EQ(level.bagsCorrect, level.BagsToGetCorrect - 1);
    EXPECT_FALSE(level.completed);
    EXPECT_TRUE(ReferenceManager::Main()->TryAgainScreen->activeInHierarchy());
}

TEST(ScanBagsScene, TooFewThingsOrBagsAreLoggedAndTheScannerStillRuns) {
    // The capture starts before the fixture, so that errors logged while the level is being set up
    // are caught too.
    ScopedLogCapture log;
    ScanBagsFixture f({.difficulty = 3, .afterBuild = [] {
                           auto* level = SceneObject::Find("Level")->GetComponent<LevelManager_ScanBags>();
                           level->Bags[0]->PossibleItems.resize(2);
                           level->Bags.pop_back();
                       }});
    EXPECT_TRUE(log->Contains("LevelManager_ScanBags: 8 bags", LogLevel::Error));
    EXPECT_EQ(f.level().TotalBagCount, 8);
    f.SwitchOn();
    EXPECT_TRUE(log->Contains("ScanBags_Bag: \"Bag 1\" has 2 things to pack", LogLevel::Error));
    EXPECT_EQ(f.level().BagAt(1)->ItemsInBag.size(), 2u);
    f.GoTo(1);
    f.Confirm();
    // The bag to find is not fixed, so confirming bag 1 is right only if the objective fell there;
    // its missing thing must not upset either outcome.
    EXPECT_EQ(f.level().bagsCorrect, f.level().ObjectivePosition() == 1 ? 1 : 0);
}
