// The match-3 board under the finger: the deal, chains and what pops, the refill, mega sweets.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/achievements_manager.h"
#include "tests/minigames/match3/match3_fixture.h"

TEST(Match3Deal, SixBySixOnExactCellsLinkedToTheirNeighbours) {
    Match3Fixture f;
    ASSERT_TRUE(f.Whole());
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            Match3_Sweet* s = f.At({c, r});
            EXPECT_EQ(s->AboveSweet.get(), f.At({c, r + 1})) << c << "," << r;
            EXPECT_EQ(s->BelowSweet.get(), f.At({c, r - 1})) << c << "," << r;
            EXPECT_EQ(s->LeftSweet.get(), f.At({c - 1, r})) << c << "," << r;
            EXPECT_EQ(s->RightSweet.get(), f.At({c + 1, r})) << c << "," << r;
            // On screen where the board's layout puts it.
            Vector2 at = Match3Fixture::Where(*s) - LevelFixture::Where(f.board().sceneObject());
            EXPECT_FLOAT_EQ(at.x, 1.5f * static_cast<float>(c) - 3.75f);
            EXPECT_FLOAT_EQ(at.y, 1.5f * static_cast<float>(r) - 3.75f);
        }
}

// Chains along row 0 and over rows 0 and 1, released: three is too few; four or more pop and the
// columns fill again from the top; five or more leave a mega sweet where the chain ended (and it
// falls with its column when a chain sweet below it pops); ten set the big-chain flag.
TEST(Match3Chain, FourOrMorePopAndRefillFiveMakeAMegaSweetTenTheFlag) {
    struct Case {
        std::vector<Cell> path;
        bool pops;
        Cell mega;  // column -1 for none
        bool flag;
    };
    const std::vector<Cell> snake{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 0}, {4, 0}, {4, 1}};
    for (const Case& c :
         {Case{{{0, 0}, {1, 0}, {2, 0}}, false, {-1, 0}, false}, Case{{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, true, {-1, 0}, false},
          Case{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true, {4, 0}, false}, Case{snake, true, {4, 0}, true}}) {
        SCOPED_TRACE(std::to_string(c.path.size()) + " in the chain");
        Match3Fixture f;
        f.PaintPath(c.path);
        std::vector<Ref<Match3_Sweet>> before;
        for (Cell cell : c.path) before.emplace_back(*f.At(cell));
        Ref<Match3_Sweet> above = *f.At({c.path.back().column, 5});
        f.Drag(c.path, false);
        EXPECT_EQ(f.board().SweetsSelected.size(), c.path.size()) << "the finger did not build the whole chain";
        f.h.ReleaseWorld(Match3Fixture::Where(*f.At(c.path.back())));
        f.h.Step();
        EXPECT_TRUE(f.board().SweetsSelected.empty());
        EXPECT_TRUE(f.Whole());
        for (auto& s : before) EXPECT_EQ(static_cast<bool>(s), !c.pops);
        int megas = 0;
        for (auto& s : f.board().AllSweets) megas += s->isMegaSweet ? 1 : 0;
        EXPECT_EQ(megas, c.mega.column < 0 ? 0 : 1);
        if (c.mega.column >= 0) { EXPECT_NE(f.At(c.mega)->GetComponent<Match3_MegaSweet>(), nullptr); }
        // The top of the last sweet's column fell by a cell for each sweet popped below it.
        if (c.pops && c.mega.column < 0) { EXPECT_EQ(above->y, 4); }
        EXPECT_EQ(f.am().match3_MatchedMoreThan10, c.flag);
        EXPECT_EQ(f.gm().AchievementSpecifics.MegaSweetsUsed, 0);
    }
}

// Any chain sweet anchors the next: a sweet beside the first joins a chain that has moved on, so
// an L pops; a sweet touching no chain sweet does not join; a sweet of another kind never does.
TEST(Match3Chain, AnyChainSweetAnchorsTheNextButOnlyTouchingSweetsOfItsKindJoin) {
    Match3Fixture f;
    const std::vector<Cell> l{{2, 2}, {3, 2}, {4, 2}, {2, 3}};
    f.PaintPath(l);
    f.PaintPath({{5, 5}});
    f.h.PressWorld(Match3Fixture::Where(*f.At({2, 2})));
    for (Cell c : {Cell{3, 2}, Cell{4, 2}, Cell{5, 5}, Cell{3, 3}, Cell{2, 3}}) f.h.MoveWorld(Match3Fixture::Where(*f.At(c)));
    ASSERT_EQ(f.board().SweetsSelected.size(), 4u) << "(5, 5) touches none and (3, 3) is of another kind";
    EXPECT_EQ(f.board().SweetsSelected.back().get(), f.At({2, 3}));
    EXPECT_EQ(f.board().SelectedSweetID, Match3Fixture::kFree + 1);
    f.h.Release();
    f.h.Step();
    EXPECT_TRUE(f.Whole());
    EXPECT_FALSE(f.At({5, 5})->IsDestroyPending());
}

// Back over an earlier chain sweet, the chain loses one sweet a frame down to that one; let go
// then, two are left and nothing pops.
TEST(Match3Chain, BackOverAnEarlierSweetCutsTheChainOneSweetAFrame) {
    Match3Fixture f;
    const std::vector<Cell> path{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
    f.PaintPath(path);
    f.Drag(path, false);
    ASSERT_EQ(f.board().SweetsSelected.size(), 5u);
    f.h.MoveWorld(Match3Fixture::Where(*f.At({1, 3})));
    EXPECT_EQ(f.board().SweetsSelected.size(), 4u);
    f.h.Step();
    EXPECT_EQ(f.board().SweetsSelected.size(), 3u);
    f.h.Step(3);
    ASSERT_EQ(f.board().SweetsSelected.size(), 2u);
    EXPECT_FALSE(f.At({4, 3})->selected);
    EXPECT_FLOAT_EQ(f.At({4, 3})->Look->transform.localScale.x, 1);
    EXPECT_FLOAT_EQ(f.At({1, 3})->Look->transform.localScale.x, 1.5f);
    Ref<Match3_Sweet> first = *f.At({0, 3});
    f.h.Release();
    f.h.Step();
    EXPECT_TRUE(first);
    EXPECT_FALSE(first->selected);
}

// A mega sweet joins a chain of any kind, and a chain of four with it pops its whole row; one
// that starts a chain lets any kind follow.
TEST(Match3Mega, JoinsAnyKindAndClearsItsRow) {
    struct Case {
        const char* name;
        Cell mega;
        std::vector<Cell> path;
    };
    for (const Case& c : {Case{"mega in the middle", {2, 2}, {{0, 1}, {1, 1}, {2, 2}, {3, 3}}},
                          Case{"mega first", {0, 4}, {{0, 4}, {1, 4}, {2, 4}, {3, 5}}}}) {
        SCOPED_TRACE(c.name);
        Match3Fixture f;
        f.PaintPath(c.path);
        f.board().AllSweets.erase(
            std::find_if(f.board().AllSweets.begin(), f.board().AllSweets.end(), [&](auto& s) { return s.get() == f.At(c.mega); }));
        Destroy(f.At(c.mega)->sceneObject());
        // A mega sweet from the board's own template, where the old sweet stood.
        SceneObject& mega = Instantiate(f.board().MegaSweet, f.At(c.mega)->transform().Parent());
        mega.transform.localPosition = {0, Match3Rules::RowY(c.mega.row), 0};
        f.board().AllSweets.emplace_back(*mega.GetComponent<Match3_Sweet>());
        f.h.Step();
        ASSERT_TRUE(f.Whole());
        ASSERT_TRUE(f.At(c.mega)->isMegaSweet);
        std::vector<Ref<Match3_Sweet>> row;
        for (int col = 0; col < 6; ++col) row.emplace_back(*f.At({col, c.mega.row}));
        f.Drag(c.path);
        f.h.Step();
        EXPECT_EQ(f.gm().AchievementSpecifics.MegaSweetsUsed, 1);
        for (auto& s : row) EXPECT_FALSE(s) << "the mega sweet's row did not clear";
        EXPECT_TRUE(f.Whole());
    }
}

TEST(Match3Chain, NothingJoinsWithoutControlAndAChainOfTwoKindsNeverForms) {
    Match3Fixture f;
    f.PaintPath({{0, 0}, {1, 0}, {2, 0}});
    f.At({3, 0})->SetKind(0);
    f.gm().playerHasControl = false;
    f.Drag({{0, 0}, {1, 0}}, false);
    EXPECT_TRUE(f.board().SweetsSelected.empty());
    f.h.Release();
    f.gm().playerHasControl = true;
    f.Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    f.h.Step();
    EXPECT_FALSE(f.At({0, 0})->IsDestroyPending());
    EXPECT_EQ(f.At({3, 0})->SweetID, 0);
    EXPECT_TRUE(f.Whole());
}
