/*
 * Drags chains of sweets across the real board and checks them from selection through popping to
 * the refill. A test paints known colours, drags along a path of cells, steps time and then reads
 * the selection, the sweets' flags and the mixer's history of played clips. At finds resting
 * sweets by their present place, so pointers are taken before the release; afterwards the same
 * sweet may lie in another row. Tests that look at a held chain pass false to Drag and release it
 * themselves later.
 */
#include <gtest/gtest.h>

#include "core/achievements_manager.h"
#include "engine/time.h"
#include "tests/minigames/sweets/sweets_fixture.h"

namespace {
constexpr int kRed = 0, kBlue = 1;

// Compares each start time with the one before, allowing 0.02 s for frame timing. A list of none
// or one passes without a check, so callers assert the number of pops first.
void ExpectSteps(const std::vector<float>& times, float step) {
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], step, 0.02f) << "pop " << i;
}
}  // namespace

TEST(SweetsChain, ThreeRedSweetsPopInTurnAndFallBackIn) {
    SweetsFixture f;
    f.ClearMarks();
    // The step from {1, 1} to {2, 2} is diagonal, so this path also shows that diagonal neighbours
    // can be chained.
    std::vector<Cell> path{{1, 1}, {2, 2}, {3, 2}};
    f.PaintPath(path, kRed);
    auto sweets = f.Drag(path);
    EXPECT_FALSE(f.board().SelectionMode);
    // The first pops at once and is lifted to the top of its column.
    EXPECT_FLOAT_EQ(sweets[0]->transform().localPosition.y, SweetRules::kRecycleHeight);
    // Row 0 marks a sweet that has been lifted off the board; resting rows are counted from 1.
    EXPECT_EQ(sweets[0]->ColumnPosition, 0);
    f.h.Step();
    EXPECT_FALSE(f.gm().playerHasControl);
    // Three pops 0.15 s apart start at 0, 0.15 and 0.3 s, so half a second holds the whole chain.
    f.h.Advance(0.5f);
    auto pops = f.Plays("pop", sweets);
    ASSERT_EQ(pops.size(), 3u);
    ExpectSteps(pops, 0.15f);
    for (auto* s : sweets) {
        EXPECT_FLOAT_EQ(s->GetComponent<AudioSource>()->pitch(), 1.0f);
        EXPECT_FALSE(s->isMegaSweet);
        EXPECT_FALSE(s->Selected);
    }
    EXPECT_TRUE(f.board().Selection.empty());
    ASSERT_TRUE(f.Settle());
    f.h.Step();  // a sweet snaps to its row the frame after it comes to rest
    EXPECT_TRUE(f.ColumnsWhole());
    // Sweets fell under gravity: the popped ones now rest at the tops of their columns.
    EXPECT_EQ(sweets[0]->ColumnPosition, 5);
    for (auto* s : sweets) EXPECT_FLOAT_EQ(s->transform().localPosition.y, SweetRules::RowHeight(s->ColumnPosition));
}

// Two sweets are below the smallest chain of three. The release then has to empty the selection
// and clear both flags, with nothing popped or moved.
TEST(SweetsChain, ShortChainsAreLetGo) {
    SweetsFixture f;
    f.ClearMarks();
    std::vector<Cell> path{{0, 1}, {1, 1}};
    f.PaintPath(path, kRed);
    auto sweets = f.Drag(path);
    f.h.Step(3);
    EXPECT_TRUE(f.Plays("pop").empty());
    EXPECT_TRUE(f.board().Selection.empty());
    for (auto* s : sweets) EXPECT_FALSE(s->Selected);
    EXPECT_TRUE(f.AllResting());
}

TEST(SweetsChain, FiveLeaveAMegaSweetInTheLastPlace) {
    SweetsFixture f;
    f.ClearMarks();
    std::vector<Cell> path{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
    f.PaintPath(path, kBlue);
    auto sweets = f.Drag(path);
    f.h.Advance(1.2f);
    auto pops = f.Plays("pop", sweets);
    ASSERT_EQ(pops.size(), 5u);
    // Chains of five pop 0.2 s apart instead of 0.15, so the last one starts at 0.8 s, inside the
    // 1.2 s wait.
    ExpectSteps(pops, 0.2f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(sweets[static_cast<size_t>(i)]->GetComponent<AudioSource>()->pitch(), 1.25f, 1e-5f) << i;
    // The last sweet turns into the mega sweet instead of popping like the others, and its sound
    // keeps the normal pitch.
    EXPECT_FLOAT_EQ(sweets[4]->GetComponent<AudioSource>()->pitch(), 1.0f);
    EXPECT_TRUE(sweets[4]->isMegaSweet);
    EXPECT_EQ(sweets[4]->sprite(), sweets[4]->MegaSweetSprite);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(sweets[static_cast<size_t>(i)]->isMegaSweet);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(sweets[4]->ColumnPosition, 5);  // fell in from the top of its column
    EXPECT_TRUE(sweets[4]->isMegaSweet);
}

TEST(SweetsChain, TenOrdinarySweetsSetTheAchievementNineDoNot) {
    for (int length : {9, 10}) {
        SweetsFixture f;
        f.ClearMarks();
        // A snake along the bottom row and back along the second.
        std::vector<Cell> path;
        for (int c = 0; c < 5; ++c) path.push_back({c, 1});
        // The way back starts in column 4, right above the end of the first row, so neighbours in
        // the path always touch. For length 9 it stops at column 1, for length 10 at column 0.
        for (int c = 4; c >= 0 && static_cast<int>(path.size()) < length; --c) path.push_back({c, 2});
        f.PaintPath(path, kRed);
        f.Drag(path);
        f.h.Step();
        // The flag is read one step after the release, while sweets are still popping: it depends
        // on the length of the chain, and ten is already enough.
        EXPECT_EQ(f.am().match3_MatchedMoreThan10, length >= 10) << length;
        // Ten pops at the 0.2 s spacing of a long chain would span 1.8 s, so 2.5 s leaves room to
        // count them all.
        f.h.Advance(2.5f);
        EXPECT_EQ(f.Plays("pop").size(), static_cast<size_t>(length));
    }
}

TEST(SweetsChain, MegaSweetFirstTakesAnyColourThenOnlyThatColour) {
    SweetsFixture f;
    f.ClearMarks();
    f.PaintPath({{1, 1}, {2, 1}}, kBlue);
    f.SetColour({3, 1}, kRed);
    f.MakeMega({0, 1});
    f.h.Step();
    // The chain is held, because a release would start popping it and empty the selection read
    // below.
    f.Drag({{0, 1}, {1, 1}, {2, 1}, {3, 1}}, false);
    auto& chain = f.board().Selection;
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_TRUE(chain[0]->isMegaSweet);
    EXPECT_EQ(chain[1].get(), f.At({1, 1}));
    EXPECT_EQ(chain[2].get(), f.At({2, 1}));
    // The mega sweet sets no colour of its own. The first ordinary sweet after it does, here blue.
    EXPECT_FALSE(f.At({3, 1})->Selected);  // red after blue is refused
    f.h.Release();
}

TEST(SweetsChain, ASecondMegaSweetCannotJoin) {
    SweetsFixture f;
    f.ClearMarks();
    f.PaintPath({{0, 1}, {1, 1}}, kRed);
    f.MakeMega({2, 1});
    f.MakeMega({3, 1});
    f.h.Step();
    f.Drag({{0, 1}, {1, 1}, {2, 1}, {3, 1}}, false);
    // The first mega sweet joins as the third link, so the refusal of the next one is not a matter
    // of chain length.
    ASSERT_EQ(f.board().Selection.size(), 3u);
    EXPECT_TRUE(f.At({2, 1})->Selected);
    EXPECT_FALSE(f.At({3, 1})->Selected);
    f.h.Release();
}

TEST(SweetsChain, DraggingBackOverTheThirdSweetDropsTheLastTwo) {
    SweetsFixture f;
    f.ClearMarks();
    std::vector<Cell> path{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
    f.PaintPath(path, kRed);
    auto sweets = f.Drag(path, false);
    ASSERT_EQ(f.board().Selection.size(), 5u);
    // Selecting sweets has left sounds in the history. Clearing it makes the blips counted below
    // those of the two sweets being dropped.
    f.mixer().ClearHistory();
    f.h.DragToWorld(f.Where(sweets[3]), 0.1f);
    f.h.DragToWorld(f.Where(sweets[2]), 0.1f);
    f.h.Step();
    ASSERT_EQ(f.board().Selection.size(), 3u);
    EXPECT_FALSE(sweets[3]->Selected);
    EXPECT_FALSE(sweets[4]->Selected);
    EXPECT_TRUE(sweets[2]->Selected);
    EXPECT_EQ(f.Plays("blip", {sweets[4]}).size(), 1u);
    EXPECT_EQ(f.Plays("blip", {sweets[3]}).size(), 1u);
    f.h.Release();
    f.h.Advance(0.6f);
    // The shortened chain is still long enough to pop, and the two dropped sweets stay out of it.
    EXPECT_EQ(f.Plays("pop").size(), 3u);
}

TEST(SweetsChain, MegaSweetInRowTwoClearsTheRowAndScoresOnlyTheChain) {
    SweetsFixture f(SweetsMode{.unlimited = true});
    std::vector<Cell> path{{2, 1}, {3, 2}, {4, 1}};
    f.PaintPath({{2, 1}, {4, 1}}, kRed);
    f.MakeMega({3, 2});
    f.h.Step();
    int used = f.gm().AchievementSpecifics.MegaSweetsUsed;
    std::vector<MatchSweet*> row;
    for (int c = 0; c < SweetsScene::kColumns; ++c)
        if (c != 3) row.push_back(f.At({c, 2}));
    auto sweets = f.Drag(path);
    EXPECT_EQ(f.gm().AchievementSpecifics.MegaSweetsUsed, used + 1);
    // An ordinary sweet is worth 15 and the mega sweet 50, which makes 80. The rest of the cleared
    // row pops without adding to this.
    EXPECT_EQ(f.board().lerpEndScore, 15 + 50 + 15);
    f.h.Advance(1.5f);
    auto chainPops = f.Plays("pop", sweets);
    auto rowPops = f.Plays("pop", row);
    ASSERT_EQ(chainPops.size(), 3u);
    ASSERT_EQ(rowPops.size(), row.size());
    EXPECT_LT(chainPops.back(), rowPops.front());  // the row follows the chain
    EXPECT_EQ(f.Plays("whoosh", {sweets[1]}).size(), 1u);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(f.board().score, 80);
    EXPECT_TRUE(f.ColumnsWhole());
}

TEST(SweetsChain, FiveChainHoldingAMegaSweetCheersClearsTheRowAndMakesNoMega) {
    SweetsFixture f;
    f.ClearMarks();
    std::vector<Cell> path{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
    f.PaintPath(path, kBlue);
    f.MakeMega({2, 3});
    f.h.Step();
    auto sweets = f.Drag(path);
    f.h.Step();
    EXPECT_TRUE(SceneObject::Find("Officer")->GetComponent<Animator>()->IsInState("Cheer"));
    f.h.Advance(1.2f);
    EXPECT_EQ(f.Plays("pop").size(), 7u);  // the chain, then the two others of row 3
    ASSERT_TRUE(f.Settle());
    // Five in a chain would normally leave a mega sweet behind. With one already in the chain the
    // row clear takes its place, and no mega sweet may remain.
    for (auto& s : f.board().AllSweets) EXPECT_FALSE(s->isMegaSweet);
}

TEST(SweetsChain, AReleaseWhileAChainPopsDoesNotPopItAgain) {
    SweetsFixture f(SweetsMode{.unlimited = true});
    std::vector<Cell> path{{0, 1}, {1, 1}, {2, 1}};
    f.PaintPath(path, kRed);
    f.Drag(path);
    f.h.Step(2);
    // Column 5 lies outside the chain, so its sweet is still resting and can be tapped while the
    // others pop.
    MatchSweet* other = f.At({5, 4});
    ASSERT_NE(other, nullptr);
    f.h.TapWorld(f.Where(other));
    f.h.Advance(0.6f);
    EXPECT_EQ(f.Plays("pop").size(), 3u);
    // Three sweets at 15 make 45. A second run over the same chain would raise the target again.
    EXPECT_EQ(f.board().lerpEndScore, 45);
}
