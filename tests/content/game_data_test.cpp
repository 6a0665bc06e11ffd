/*
 * Checks the ranks, achievements and clothing that the game is built from, looking at the
 * relations between entries more than at single values. Order matters in these lists: ranks link
 * to their successor, achievements are found by position, and suits are matched to ranks by index.
 */
#include "content/game_data.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/harness.h"

TEST(GameData, TenRanksWithRisingThresholdsAndIcons) {
    Harness h;
    const auto& ranks = GameRanks();
    ASSERT_EQ(ranks.size(), 10u);
    EXPECT_EQ(ranks[0]->RankName, "Patrolman");
    EXPECT_EQ(ranks[2]->RankName, "Sergeant");
    EXPECT_EQ(ranks[9]->RankName, "Commissioner");
    for (size_t i = 0; i < ranks.size(); ++i) {
        // Ids count from 1 while the list counts from 0, so index 2, the Sergeant, has id 3.
        EXPECT_EQ(ranks[i]->RankID, static_cast<int>(i) + 1);
        ASSERT_TRUE(ranks[i]->RankIcon) << ranks[i]->RankName;
        EXPECT_FALSE(ranks[i]->RankIcon->missing) << ranks[i]->RankName;
        if (i + 1 < ranks.size()) {
            // The link must be the very object in the list, as pointers are compared here, not
            // names.
            EXPECT_EQ(ranks[i]->nextRank, ranks[i + 1]);
            EXPECT_LT(ranks[i]->StarsToThisRank, ranks[i + 1]->StarsToThisRank);
        }
    }
    EXPECT_EQ(ranks[9]->nextRank, nullptr);
    // Together with the rising order above, a positive first threshold makes the other nine
    // positive too.
    EXPECT_GT(ranks[0]->StarsToThisRank, 0);
}

TEST(GameData, AchievementsHaveUniqueNamesPicturesAndRewards) {
    Harness h;
    auto list = MakeAchievements();
    // The lower bound also keeps the positions used below, up to 22, inside the list.
    ASSERT_GE(list.size(), 26u);
    std::set<std::string> names, pictures;
    for (auto& a : list) {
        // insert reports false in second when the name is already in the set, so a duplicate fails
        // here.
        EXPECT_TRUE(names.insert(a->Name).second) << a->Name;
        ASSERT_TRUE(a->Head) << a->Name;
        // Pictures are told apart by sprite name, so two sprite objects made from the same file
        // still count as a duplicate.
        EXPECT_TRUE(pictures.insert(a->Head->name).second) << a->Name;
        EXPECT_FALSE(a->Desc.empty()) << a->Name;
        EXPECT_GT(a->RewardsCount, 0) << a->Name;
        EXPECT_FALSE(a->Complete || a->Claimed);
    }
    // The star achievements and the counted ones show a bar.
    for (int pos : {4, 5, 8, 9, 10, 17, 20, 21, 22}) EXPECT_TRUE(list[static_cast<size_t>(pos)]->usesProgressBar) << pos;
    // A fresh list each time: a new manager starts from the scene values.
    EXPECT_NE(MakeAchievements()[0], list[0]);
}

TEST(GameData, OutfitsAndHatsUnlockByRank) {
    Harness h;
    const auto& suits = GameClothing();
    // Index 0 needs rank 2 and each later suit the next rank. With rank ids ending at 10 there is
    // room for nine suits at most.
    ASSERT_GE(suits.size(), 5u);
    std::set<int> ids;
    for (const Clothing* c : suits) {
        EXPECT_TRUE(ids.insert(c->ID).second);
        ASSERT_NE(c->RankToUnlock, nullptr);
        EXPECT_TRUE(c->TorsoSprite && c->LeftArmSprite && c->RightArmSprite && c->LockedSprite);
    }
    // One suit a rank from the second rank on: the dress-up's "previous" on suit 0 relies on it.
    for (size_t i = 0; i < suits.size(); ++i) EXPECT_EQ(suits[i]->RankToUnlock->RankID, static_cast<int>(i) + 2) << i;
    const auto& hats = GameHats();
    ASSERT_GE(hats.size(), 5u);
    // Hats may share a rank, unlike suits, so equal ids pass and only a step down fails.
    for (size_t i = 1; i < hats.size(); ++i) EXPECT_LE(hats[i - 1].RankToUnlock->RankID, hats[i].RankToUnlock->RankID) << i;
    for (const Hats& hat : hats) {
        EXPECT_FALSE(hat.HatName.empty());
        EXPECT_NE(hat.RankToUnlock, nullptr);
        EXPECT_TRUE(hat.HatUnlockSprite) << hat.HatName;
    }
}
