/*
 * Sets the star count and rank on a booted GameManager and checks what the try-again panel, the
 * rank-up popup and the dress-up rank board show for them. The panel test sets the ranks by hand
 * and asks for the refresh itself. The popup tests change only the stars and let a frame step
 * raise the rank. Ranks are handled by pointer, so whatever the manager points at has to outlive
 * the frames that read it.
 */
#include <gtest/gtest.h>

#include "core/level_screens.h"
#include "core/level_ui.h"
#include "core/menu_rank_popup.h"
#include "core/widgets.h"
#include "tests/core/core_fixture.h"

TEST(Ranks, TryAgainPanelByRank) {
    CoreFixture f;
    f.Boot();
    SceneObject& screen = LevelUI::TryAgainScreen(*f.refs);
    UI_TryAgain& ui = *screen.GetComponent<UI_TryAgain>();
    GameManager& gm = f.gm();
    auto text = [](const Ref<SceneObject>& o) { return Widgets::GetText(o.get()); };

    gm.currentStars = 2;  // no rank yet: a quarter of the bar a star
    gm.AssignRankStatsToTimerScreen();
    EXPECT_EQ(text(ui.curRank), "Recruit");  // both ends of the bar are named
    EXPECT_EQ(text(ui.nextRank), "Patrolman");
    EXPECT_EQ(text(ui.RankStars), "2/10");
    // Bar and label use different scales: 2 stars at a quarter each fill 0.5, while the label's 2
    // of 10 would be 0.2.
    EXPECT_FLOAT_EQ(Widgets::GetFill(ui.ProgressBar.get()), 0.5f);

    gm.currentStars = 25;
    gm.currentRank = f.rank(2);
    gm.nextRank = f.rank(3);
    gm.AssignRankStatsToTimerScreen();
    EXPECT_EQ(text(ui.curRank), "Constable");
    EXPECT_EQ(text(ui.RankStars), "25/40");
    // The fill is again not the label's fraction, which would be 25 / 40 = 0.625.
    EXPECT_FLOAT_EQ(Widgets::GetFill(ui.ProgressBar.get()), 0.25f);

    gm.currentStars = 90;
    gm.currentRank = f.rank(4);
    gm.nextRank = nullptr;
    gm.AssignRankStatsToTimerScreen();
    EXPECT_EQ(text(ui.RankStarsCommissioner), "90");
    // A null next rank marks the final one. This text is left over from the step before, so the
    // check depends on the order of the three cases.
    EXPECT_EQ(text(ui.RankStars), "25/40");  // the rest is left alone at the final rank
}

TEST(Ranks, FrameStepShowsThePopupWithTheNewRank) {
    CoreFixture f;
    f.Boot();
    SceneObject& popup = LevelUI::RankUpPopup(*f.refs);
    SceneObject& menu = SceneObject::Create("AchievementsMenuBody");
    SceneObject& blackout = SceneObject::Create("Blackout");
    // Both objects are handed over while still active, so finding them inactive later shows that
    // the popup switched them off.
    popup.GetComponent<Menu_RankPopup>()->AchievementsMenu = menu;
    popup.GetComponent<Menu_RankPopup>()->AchievementsBlackout = blackout;
    // Only the stars change here: 10 is enough for rank 1, and the frame step has to notice it.
    f.gm().currentStars = 10;
    f.h.Step();
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("PopupRankName")), "Patrolman");
    EXPECT_EQ(Widgets::GetSprite(SceneObject::Find("PopupRankIcon")), f.rank(1)->RankIcon);
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FALSE(blackout.activeSelf());
}

TEST(Ranks, PopupCloseRebuildsTheScene) {
    CoreFixture f;
    // Static so that the builder can count without capturing a local, and set to 0 because its
    // value would last into a repeated run.
    static int builds;
    builds = 0;
    SceneCatalogue::Register("Rank Test", [] {
        ++builds;
        LevelUI::RankUpPopup(SceneKit::MainCamera());
    });
    f.Boot();
    f.h.LoadScene("Rank Test");
    f.h.Step();
    f.gm().currentStars = 10;
    f.h.Step();
    ASSERT_NE(SceneObject::Find("RankUpPopup"), nullptr);
    ASSERT_TRUE(f.h.Tap("CloseButton"));
    f.h.Step();
    // One build comes from LoadScene, the second from closing the popup.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SceneObject::Find("RankUpPopup"), nullptr);
    // The rank survives the rebuild, so the second scene has no new rank to announce.
    EXPECT_EQ(f.gm().currentRank, f.rank(1));
}

TEST(Ranks, DressUpRankBoard) {
    struct Case {
        int rank;
    };
    for (auto c : {Case{10}, Case{3}}) {
        CoreFixture f;
        f.Boot();
        std::vector<Rank> ten(10);
        // The list counts ranks from 1 and the index from 0: index 2 becomes R3 with 30 stars and
        // number 3.
        for (int i = 0; i < 10; ++i) ten[static_cast<size_t>(i)] = {"R" + std::to_string(i + 1), (i + 1) * 10, nullptr, nullptr, i + 1};
        // The vector already has its full size, so this pointer stays good while the board reads
        // it.
        f.gm().currentRank = &ten[static_cast<size_t>(c.rank - 1)];
        SceneObject& board = SceneObject::Create("RankBoard");
        auto& cm = board.AddComponent<CM_Rank>();
        std::vector<SceneObject*> disabled, needed, ticks, outlines;
        for (int i = 0; i < 10; ++i) {
            SceneObject& entry = SceneObject::Create("Rank" + std::to_string(i), board);
            // The board is handed only the entry, so it must reach these two children through it;
            // ticks and outlines are passed in lists of their own.
            disabled.push_back(&SceneObject::Create("Disabled", entry));
            needed.push_back(&SceneObject::Create("StarNeeded", entry));
            ticks.push_back(&SceneObject::Create("Tick" + std::to_string(i), board));
            outlines.push_back(&SceneObject::Create("OL" + std::to_string(i), board));
            // Outlines start hidden, so the one for the current rank has to be switched on, not
            // merely left alone.
            outlines.back()->SetActive(false);
            cm.Ranks.push_back(entry);
            cm.RankTicks.push_back(*ticks.back());
            cm.RankOL.push_back(*outlines.back());
        }
        f.h.Step();
        for (int i = 0; i < 10; ++i) {
            // At rank 3, indexes 0 to 2 are held and show ticks, 3 to 9 keep the disabled look and
            // the stars needed, and only index 2 is outlined.
            const bool held = i < c.rank;
            EXPECT_EQ(ticks[static_cast<size_t>(i)]->activeSelf(), held) << c.rank << " " << i;
            EXPECT_EQ(needed[static_cast<size_t>(i)]->activeSelf(), !held) << c.rank << " " << i;
            EXPECT_EQ(disabled[static_cast<size_t>(i)]->activeSelf(), !held) << c.rank << " " << i;
            EXPECT_EQ(outlines[static_cast<size_t>(i)]->activeSelf(), i == c.rank - 1) << c.rank << " " << i;
        }
    }
}
