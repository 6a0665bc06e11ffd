/*
 * Runs the achievements menu on a booted game core and checks the rows it builds and what claiming
 * does. Opening the menu fills Content with one row per achievement, and closing it empties
 * Content again. A claim adds stars at once, but an achievement that depends on the star total
 * completes only on a later step, so the tests step between acting and checking.
 */
#include "screens/achievements_menu.h"

#include <gtest/gtest.h>

#include "core/widgets.h"
#include "tests/core/core_fixture.h"

namespace {
// Boot has to come first, as Build is given the refs it sets up. The step afterwards lets the new
// menu run a frame before a test touches it.
struct MenuFixture : CoreFixture {
    Menu_Achievements* menu = nullptr;
    MenuFixture() {
        Boot();
        menu = &AchievementsMenuUI::Build(*refs);
        h.Step();
    }
    // Reads the rows in display order. The pointers are good only while the menu stays open, since
    // closing removes the rows.
    std::vector<AchievementReferences*> Rows() {
        std::vector<AchievementReferences*> out;
        for (Transform* t : menu->Content->transform.Children()) out.push_back(t->sceneObject().GetComponent<AchievementReferences>());
        return out;
    }
};
}  // namespace

TEST(AchievementsMenu, ListsCompleteOnesFirstInListOrder) {
    MenuFixture f;
    // 5 is completed before 2, yet 2 must be listed first: the sort goes by list position, not by
    // when they were completed.
    f.am().At(5)->Complete = true;
    f.am().At(2)->Complete = true;
    f.am().At(2)->Claimed = true;
    f.am().At(8)->usesProgressBar = true;
    f.am().At(8)->Progress = 0.3f;
    f.menu->ChangeMenuState();
    EXPECT_TRUE(Menu_Achievements::isOpen);
    EXPECT_TRUE(f.h.analytics().HasScreen("Achievements"));
    auto rows = f.Rows();
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[0]->thisAch->Name, "Ach2");
    EXPECT_EQ(rows[1]->thisAch->Name, "Ach5");
    EXPECT_EQ(rows[2]->thisAch->Name, "Ach0");
    EXPECT_EQ(rows[3]->thisAch->Name, "Ach1");
    EXPECT_EQ(f.am().At(2)->Name, "Ach2");  // the manager's positions are untouched
    // Three states: claimed hides the button and shows the tick, complete but unclaimed can be
    // pressed, and incomplete shows a button that can't.
    EXPECT_FALSE(rows[0]->ClaimBttn->activeSelf());
    EXPECT_TRUE(rows[0]->ClaimedTick->activeSelf());
    EXPECT_TRUE(Widgets::Interactable(rows[1]->ClaimBttn.get()));
    EXPECT_FALSE(Widgets::Interactable(rows[2]->ClaimBttn.get()));
    // Both achievements moved to the front came from before 8, so it keeps row 8.
    AchievementReferences* eight = rows[8];
    EXPECT_EQ(eight->thisAch->Name, "Ach8");
    EXPECT_TRUE(eight->ProgressBar->activeSelf());
    EXPECT_FLOAT_EQ(Widgets::GetFill(eight->ProgressBarFill.get()), 0.3f);
    f.menu->ChangeMenuState();
    f.h.Step();
    EXPECT_FALSE(Menu_Achievements::isOpen);
    EXPECT_EQ(f.menu->Content->transform.ChildCount(), 0);
}

TEST(AchievementsMenu, ClaimingAcrossAThresholdCompletesTheStarAchievementNextFrame) {
    MenuFixture f;
    // The dog's reward is 10 stars, so claiming it goes from 95 to 105 and past the star
    // achievement's threshold.
    f.gm().currentStars = 95;
    f.am().foundDogInTown = true;
    // The flag alone completes nothing; during this step it becomes a completed, unseen
    // achievement and the menu shows its alert.
    f.h.Step();
    EXPECT_TRUE(f.menu->Shimmer->activeSelf());
    EXPECT_TRUE(f.menu->AlertIcon->activeSelf());
    f.menu->OpenMenu();
    AchievementReferences* dog = f.Rows()[0];
    ASSERT_EQ(dog->thisAch->Name, "Ach2");
    EXPECT_TRUE(Widgets::Click(dog->ClaimBttn.get()));
    EXPECT_EQ(f.gm().currentStars, 105);
    EXPECT_TRUE(dog->thisAch->Claimed);
    EXPECT_TRUE(f.am().UnseenAchievements.empty());
    EXPECT_FALSE(dog->ClaimBttn->activeSelf());
    EXPECT_FALSE(Widgets::Click(dog->ClaimBttn.get()));  // no second claim
    EXPECT_EQ(f.gm().currentStars, 105);
    // The first step completes the star achievement, and Shimmer is checked after a second one.
    f.h.Step();
    EXPECT_TRUE(f.am().At(8)->Complete);
    f.h.Step();
    EXPECT_TRUE(f.menu->Shimmer->activeSelf());  // the new one is unseen
}
