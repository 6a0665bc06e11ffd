/*
 * Plays the hidden items level by dragging things from the cupboard to the evidence box, and
 * checks its drawing order rule on its own. The front entry of the level's HiddenItems is the
 * thing to find now; dropping it in the box counts a find and starts a refresh of the cupboard,
 * while other things dropped there count as wrong. FindOne makes one such drop and waits 2.2 s for
 * the refresh, so tests can call it repeatedly. Several tests overwrite the level's lists or clock
 * to force cases that random draws or real time would seldom give.
 */
#include <gtest/gtest.h>

#include "core/widgets.h"
#include "engine/physics/collider2d.h"
#include "engine/time.h"
#include "minigames/hidden_items/hidden_items_rules.h"
#include "tests/minigames/hidden_items/hidden_items_fixture.h"

TEST(HiddenItemsRules, LowerThingsDrawInFront) {
    // The order is -100 times y, rounded and kept between 5 and 1000. -0.125 gives 12.5 and goes
    // to 12, -0.375 gives 37.5 and goes to 38, and -20 would give 2000 but stops at 1000. Both
    // eighths are exact in a float, so these really are ties.
    struct Case {
        float y;
        int order;
    };
    // Halves go to the even neighbour; everything above y = -0.05 shares the lowest order.
    for (auto c : {Case{-3.2f, 320}, Case{-0.125f, 12}, Case{-0.375f, 38}, Case{1.0f, 5}, Case{-20, 1000}})
        EXPECT_EQ(HiddenItemsRules::SortingOrderAt(c.y), c.order) << c.y;
}

TEST(HiddenItemsLevel, FindsNeededAndTheCountByDifficulty) {
    // Three finds per step of difficulty.
    for (auto [difficulty, finds] : {std::pair{1, 3}, std::pair{2, 6}, std::pair{3, 9}}) {
        HiddenItemsFixture f({.difficulty = difficulty});
        EXPECT_EQ(f.level().ItemsHiddenBase, finds);
        EXPECT_EQ(f.level().HiddenItems.size(), static_cast<size_t>(finds));
        EXPECT_EQ(Widgets::GetText(f.level().Count.get()), "0/" + std::to_string(finds));
        EXPECT_TRUE(f.level().useTimer);
    }
}

TEST(HiddenItemsLevel, TheTargetAndItsPictureAreMirroredAlike) {
    HiddenItemsFixture f;
    HI_Item* target = f.Target();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isHiddenItem);
    EXPECT_TRUE(target->Renderer()->flipX);
    EXPECT_EQ(Widgets::GetSprite(f.level().HiddenItem.get()), target->Renderer()->sprite);
    // The picture is mirrored by a negative scale and the thing itself by flipX; the two must
    // agree or the player would be shown the wrong way round.
    EXPECT_EQ(f.level().HiddenItem->transform.localScale.x, -1);
    // No other thing in the cupboard looks like it, nor is mirrored.
    for (int n = 1; n <= 15; ++n)
        if (HI_Item* other = f.Place(n).HeldItem(); other && other != target) {
            EXPECT_NE(other->Renderer()->sprite, target->Renderer()->sprite) << n;
            EXPECT_FALSE(other->Renderer()->flipX) << n;
        }
}

TEST(HiddenItemsLevel, AWinTakesTheFindsNeededEvenWhenAPlaceIsDrawnTwice) {
    struct Case {
        int curMax, curMaxAfter;
    };
    // Completing the highest unlocked level opens the next; replaying a lower one does not.
    for (auto c : {Case{1, 2}, Case{2, 2}}) {
        HiddenItemsFixture f({.difficulty = 1, .curMax = c.curMax});
        auto& list = f.level().HiddenItems;
        // Three entries but only two different things, so a win that waited for distinct things
        // would fall short. The braces copy the entries before the list is overwritten, so reading
        // from it here is fine.
        list = {list[0], list[0], list[1]};
        for (int found = 1; found <= 3; ++found) {
            f.FindOne();
            EXPECT_EQ(f.level().ItemsFound, found);
            EXPECT_EQ(Widgets::GetText(f.level().Count.get()), std::to_string(found) + "/3");
            // Holds after the third find too: completed comes only during the 3.2 s advanced after
            // the loop.
            EXPECT_EQ(f.level().completed, false);
        }
        EXPECT_FALSE(f.level().useTimer);
        EXPECT_TRUE(f.level().WinText && f.level().WinText->activeInHierarchy());
        EXPECT_FALSE(f.level().CupboardCollider->enabled());
        f.h.Advance(3.2f);
        EXPECT_TRUE(f.level().completed);
        EXPECT_EQ(f.gm().currentEasyWins, 1);
        EXPECT_EQ(f.gm().Slot(2).curMax, c.curMaxAfter);
    }
}

TEST(HiddenItemsDrops, WrongAndMissedDrops) {
    enum class Drop { NotListed, LaterInTheList, OutsideTheBox };
    for (Drop drop : {Drop::NotListed, Drop::LaterInTheList, Drop::OutsideTheBox}) {
        SCOPED_TRACE(static_cast<int>(drop));
        HiddenItemsFixture f;
        // Entry 1 is on the list but its turn has not come, so it must count as wrong just like an
        // unlisted thing.
        HI_Item* item = drop == Drop::LaterInTheList ? f.level().HiddenItems[1].get() : f.NotInList();
        ASSERT_NE(item, nullptr);
        // The same place can be drawn twice, in which case entry 1 could be the current target and
        // the drop would be right.
        ASSERT_NE(item, f.Target());
        // A wrong thing is destroyed after fading, and the Ref then tests false where the raw
        // pointer would dangle.
        Ref<HI_Item> ref = item;
        const Vector3 home = item->transform().localPosition;
        // Looked up before the drop, while the thing still exists to ask for its parent.
        HI_Spawner* place = item->GetComponentInParent<HI_Spawner>();
        if (drop == Drop::OutsideTheBox) f.Drag(*item, {0, 4});
        else f.DragToBox(*item);
        f.h.Advance(1);
        if (drop == Drop::OutsideTheBox) {
            ASSERT_TRUE(ref);
            // A miss is not a mistake: the thing goes back to its place and nothing is recorded
            // against the player.
            EXPECT_EQ(ref->transform().localPosition, home);
            EXPECT_TRUE(f.level().WrongSelections.empty());
            EXPECT_TRUE(f.level().NoWrong);
            continue;
        }
        EXPECT_FALSE(ref) << "a wrong thing fades and is gone";
        EXPECT_EQ(place->HeldItem(), nullptr) << "its place stays empty until the next refresh";
        EXPECT_EQ(f.level().WrongSelections.size(), 1u);
        EXPECT_FALSE(f.level().NoWrong);
        EXPECT_EQ(f.level().ItemsFound, 0);
        EXPECT_TRUE(f.Target() && f.Target()->isHiddenItem) << "the thing to find is unchanged";
        // The next find refills the empty place.
        f.FindOne();
        EXPECT_NE(place->HeldItem(), nullptr);
    }
}

TEST(HiddenItemsDrops, AThingDroppedDuringTheRefreshIsNeverTheNextToFind) {
    // Fills the list with one place, then drops that place's thing while the cupboard refreshes:
    // a drawn thing that is fading away would leave nothing to find.
    HiddenItemsFixture f({.difficulty = 2});
    HI_Item* doomed = f.NotInList();
    HI_Spawner* doomedPlace = doomed->GetComponentInParent<HI_Spawner>();
    // Leaves two entries to draw from, one of them the doomed thing's place, so a draw that did
    // not pass over fading things would very likely pick it.
    f.level().SpawnedItems = {f.level().SpawnedItems[0], Ref<HI_Spawner>(doomedPlace)};
    f.DragToBox(*f.Target());
    ASSERT_TRUE(f.level().changing);
    // Let go half a second before the new things are drawn: it is still fading then.
    f.h.Advance(0.2f);
    f.DragToBox(*doomed);
    // Confirms that the drop registered while the thing still exists; otherwise the checks below
    // would prove nothing.
    ASSERT_TRUE(doomed->Dropped());
    f.h.Advance(2.2f);
    ASSERT_FALSE(f.level().changing);
    ASSERT_FALSE(f.level().HiddenItems.empty());
    for (auto& entry : f.level().HiddenItems) {
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->Dropped());
    }
    // The new front entry is marked as the thing to find on a following frame.
    f.h.Step();
    EXPECT_TRUE(f.Target()->isHiddenItem);
}

TEST(HiddenItemsAchievements, HardWithoutAWrongDropAndMoreThanHalfTheTimeLeft) {
    struct Case {
        int difficulty;
        bool wrongDrop, slow;
        bool hardNoWrong, halfTime;
    };
    // The first two cases differ only by a wrong drop, which costs hardNoWrong and leaves
    // halfTime. The third has no wrong drop but earns neither, being below hard and short of time.
    for (auto c : {Case{3, false, false, true, true}, Case{3, true, false, false, true}, Case{2, false, true, false, false}}) {
        SCOPED_TRACE(c.difficulty);
        HiddenItemsFixture f({.difficulty = c.difficulty, .curMax = c.difficulty});
        if (c.wrongDrop) f.DragToBox(*f.NotInList());
        const int finds = f.level().ItemsHiddenBase;
        for (int i = 0; i < finds; ++i) {
            // Cuts the clock to 40% just before the last find, so less than half the time is left
            // when the level is won.
            if (c.slow && i == finds - 1) f.level().currentTime = f.level().OverallTime * 0.4f;
            f.FindOne();
        }
        EXPECT_EQ(f.am().hiddenItems_HardNoWrong, c.hardNoWrong);
        EXPECT_EQ(f.am().hiddenItems_HalfTime, c.halfTime);
    }
}

TEST(HiddenItemsTutorial, EveryDropIsWrongAndThePopupComesAt13Seconds) {
    HiddenItemsFixture f({.tutorial = true});
    // The level started on the scene's first frame.
    const float start = Time::time() - 2 * Time::deltaTime;
    EXPECT_FALSE(f.level().useTimer);
    // With nothing listed no drop can be right, so the choice of place below does not matter.
    EXPECT_TRUE(f.level().HiddenItems.empty());
    HI_Item* item = f.Place(8).HeldItem();
    ASSERT_NE(item, nullptr);
    f.DragToBox(*item);
    EXPECT_EQ(f.level().WrongSelections.size(), 1u);
    EXPECT_EQ(f.level().ItemsFound, 0);
    // Runs to the first frame at or past 13 s, where the popup must still be hidden; 0.15 s later
    // it must be up.
    f.h.RunUntil([&] { return Time::time() - start >= 13.0f; }, 20);
    EXPECT_FALSE(f.level().TutorialPopup->activeInHierarchy());
    f.h.Advance(0.15f);
    EXPECT_TRUE(f.level().TutorialPopup->activeInHierarchy());
}

TEST(HiddenItemsScene, BrokenPlacesLogOneErrorEachAndTheLevelStillPlays) {
    ScopedLogCapture log;
    // The places are broken after the scene is built but before they fill themselves. The log
    // capture is opened first because the errors come while the fixture starts.
    HiddenItemsFixture f({.afterBuild = [] {
        SceneObject::Find("Place 1")->GetComponent<HI_Spawner>()->Item = {};
        SceneObject::Find("Place 2")->GetComponent<HI_Spawner>()->PossibleSpawns.clear();
    }});
    EXPECT_TRUE(log->Contains("HI_Spawner: \"Place 1\" has no item template", LogLevel::Error));
    EXPECT_TRUE(log->Contains("HI_Spawner: \"Place 2\" has no pictures", LogLevel::Error));
    EXPECT_EQ(f.Place(1).HeldItem(), nullptr);
    // The target has to come from one of the intact places, so a find can still be made.
    ASSERT_NE(f.Target(), nullptr);
    f.FindOne();
    EXPECT_EQ(f.level().ItemsFound, 1);
}
