/*
 * Plays the sweets level through its whole course: the deal, the shuffle, unlimited scoring,
 * losing on time, winning, the tutorial and a start with no progress made yet. All tests but the
 * last build a SweetsFixture in the mode they need, act through the finger or call the level
 * directly, and compare the board, the level and the progress kept in the game manager. Waits add
 * up from the event before them, so changing a delay in the game shifts the moments these tests
 * look at.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/activities.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/clip_player.h"
#include "engine/scene_manager.h"
#include "engine/ui/text.h"
#include "tests/minigames/sweets/sweets_fixture.h"
#include "tests/support/reach.h"

namespace {
// Find gives null for some hidden objects, so a null pointer is treated as not shown and the
// caller needs no check of its own.
bool Shown(SceneObject* o) { return o && o->activeInHierarchy(); }
bool Shown(const Ref<SceneObject>& o) { return Shown(o.get()); }

// Pops every active marker's sweet with a chain of three through it, until the board completes.
void PopObjectives(SweetsFixture& f) {
    // The bound ends the helper if a marker never completes. At most five markers are in play, at
    // the highest difficulty tested, so eight rounds are enough.
    for (int guard = 0; guard < 8; ++guard) {
        MatchSweet_Objective* next = nullptr;
        // There is no break, so the last unfinished marker wins. The order in which markers are
        // completed does not matter here.
        for (int i = 0; i < f.board().ObjectivesThisGame; ++i)
            if (!f.board().Objectives[static_cast<size_t>(i)]->isComplete) next = f.board().Objectives[static_cast<size_t>(i)].get();
        if (!next) return;
        MatchSweet* target = next->thisSweetOnBoard.get();
        // A failed assertion leaves this helper but not the test that called it, which is why the
        // caller checks the end of the level again.
        ASSERT_TRUE(target && target->isSettled);
        Cell at{SweetsFixture::ColumnOf(*target), target->ColumnPosition};
        // Two more of its colour beside it, in its own row.
        Cell a = at.column >= 2 ? Cell{at.column - 1, at.row} : Cell{at.column + 1, at.row};
        Cell b = at.column >= 2 ? Cell{at.column - 2, at.row} : Cell{at.column + 2, at.row};
        int colour = target->ColourIndex();
        f.SetColour(a, colour);
        f.SetColour(b, colour);
        f.h.Step();
        f.Drag({at, a, b});
        // The last one hands the board to the level, which keeps the finger away from then on.
        ASSERT_TRUE(f.h.RunUntil([&] { return (f.AllResting() && f.gm().playerHasControl) || !f.level().useTimer; }, 6));
        if (!f.level().useTimer) return;
        f.h.Step();
    }
}
}  // namespace

TEST(SweetsStart, MarkersTakeTheDealtColoursAndTheDifficultysCount) {
    for (int difficulty : {1, 2, 3}) {
        // Painting is turned off because it would recolour the sweets after the markers had copied
        // them, and the sprite comparison below would fail.
        SweetsFixture f(SweetsMode{.difficulty = difficulty, .paint = false});
        // Difficulties 1, 2 and 3 put 3, 4 and 5 markers in play; those with a higher id are
        // locked.
        EXPECT_EQ(f.board().ObjectivesThisGame, difficulty + 2);
        int active = 0;
        for (auto& o : f.board().Objectives) {
            bool locked = o->thisObjectiveID > difficulty + 2;
            EXPECT_EQ(o->isLocked, locked) << o->thisObjectiveID;
            EXPECT_EQ(Shown(o->Lock), locked) << o->thisObjectiveID;
            // A locked marker has no sweet to look at, so the remaining checks are for active
            // ones.
            if (locked) continue;
            ++active;
            ASSERT_TRUE(o->thisSweetOnBoard);
            EXPECT_TRUE(o->thisSweetOnBoard->isObjective);
            // The sweets had their random colours before the markers copied them.
            EXPECT_EQ(o->GetComponent<Image>()->sprite,
                      o->thisSweetOnBoard->Sweets[static_cast<size_t>(o->thisSweetOnBoard->ColourIndex())]);
            EXPECT_TRUE(Shown(o->thisSweetOnBoard->ObjectiveSprite));
            EXPECT_TRUE(Shown(o->thisSweetOnBoard->Mask));
        }
        EXPECT_EQ(active, difficulty + 2);
    }
}

TEST(SweetsShuffle, RedealsKeepingMegaSweetsAndMarksAndRestsTheButton) {
    SweetsFixture f;
    f.MakeMega({0, 1});
    f.h.Step();
    // Pointers to the mega sweet and the marked one are kept across the shuffle, since their
    // places afterwards are not known.
    MatchSweet* mega = f.At({0, 1});
    auto& marker = *f.board().Objectives[0];
    MatchSweet* marked = marker.thisSweetOnBoard.get();
    ASSERT_TRUE(f.h.Tap("ShuffleButton"));
    EXPECT_FALSE(f.board().ShuffleButton->interactable);
    ASSERT_TRUE(f.Settle());
    EXPECT_TRUE(f.ColumnsWhole());
    EXPECT_TRUE(mega->isMegaSweet);
    EXPECT_EQ(mega->sprite(), mega->MegaSweetSprite);
    EXPECT_TRUE(marked->isObjective);
    // The marked sweet may have got a new colour, and the marker's picture has to follow it.
    EXPECT_EQ(marker.GetComponent<Image>()->sprite, marked->sprite());
    // The button was switched off by the tap and must be usable again by 6.2 s after the board has
    // settled. The exact moment is not tested.
    f.h.Advance(6.2f);
    EXPECT_TRUE(f.board().ShuffleButton->interactable);
}

TEST(SweetsShuffle, TheHintHandPointsAfterSixQuietSeconds) {
    SweetsFixture f;
    f.ClearMarks();
    EXPECT_FALSE(Shown(f.board().ShuffleHand));
    f.h.Advance(4);
    // A path of one cell is just a press and a release, too short to pop anything. Without the
    // restart the hand would be out by the next check, 8 s in; with it, 4 s have passed there and
    // 6.2 s at the last one.
    f.Drag({{0, 1}});  // any release restarts the wait
    f.h.Advance(4);
    EXPECT_FALSE(Shown(f.board().ShuffleHand));
    f.h.Advance(2.2f);
    EXPECT_TRUE(Shown(f.board().ShuffleHand));
    // The child is sent there, so it is out of the bottom corners.
    EXPECT_TRUE(EasyToReach("ShuffleButton"));
}

TEST(SweetsUnlimited, ScoreCountsUpAndTheHighScoreFollows) {
    SweetsFixture f(SweetsMode{.unlimited = true});
    // The old best lies between the start and the 60 this chain brings, so the test sees it both
    // untouched and overtaken.
    f.gm().MatchSweetsHighScore = 40;
    std::vector<Cell> path{{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    f.PaintPath(path, 0);
    f.Drag(path);
    EXPECT_EQ(f.board().lerpEndScore, 60);
    // The shown score climbs by one point a frame towards lerpEndScore: four sweets at 15 make 60,
    // and ten steps add 10.
    int before = f.board().score;
    f.h.Step(10);
    EXPECT_EQ(f.board().score, before + 10);
    // The label is looked up at every call, so later calls read the text as it is then.
    auto best = [&] { return f.level().HighScoreCount->transform.GetChild(0).sceneObject().GetComponent<Text>()->text; };
    // The target is already past 40 but the counted score is not, and the best follows the counted
    // score.
    EXPECT_EQ(best(), "0040");
    // Sixty more steps are more than the points left to count, so this also shows that the count
    // stops at 60.
    f.h.Step(60);
    EXPECT_EQ(f.board().score, 60);
    EXPECT_EQ(f.board().scoreText->text, "00060");
    EXPECT_EQ(f.gm().MatchSweetsHighScore, 60);
    EXPECT_EQ(best(), "0060");
    // Leaving keeps it and reports the beaten high score.
    ASSERT_TRUE(Widgets::Click(SceneObject::Find("HomeButton")));
    EXPECT_EQ(f.h.analytics().Count("Level", "UnlimitedMatchSweets", "HighScoreBeat"), 1);
    EXPECT_EQ(f.gm().MatchSweetsHighScore, 60);
}

TEST(SweetsUnlimited, NoCountdownNoCaptionNoObjectives) {
    SweetsFixture f(SweetsMode{.unlimited = true});
    EXPECT_FALSE(f.level().useTimer);
    EXPECT_FALSE(Shown(f.level().TimerGO));
    EXPECT_FALSE(Shown(f.level().YourTurnText));
    EXPECT_FALSE(Shown(f.level().ObjectivesZone));
    EXPECT_TRUE(Shown(f.level().ScoreCount));
    EXPECT_TRUE(Shown(f.level().HighScoreCount));
    for (auto& s : f.board().AllSweets) EXPECT_FALSE(s->isObjective);
    // 100 s is longer than the fixture's 90 s of play time, so a countdown still running unseen
    // would have ended the game.
    f.h.Advance(100);
    EXPECT_FALSE(Shown(f.level().LoseText));
    EXPECT_TRUE(f.gm().playerHasControl);
}

TEST(SweetsLevel, TimeRunningOutDuringADragDropsTheChain) {
    SweetsFixture f(SweetsMode{.overallTime = 5});
    f.ClearMarks();
    std::vector<Cell> path{{0, 1}, {1, 1}, {2, 1}};
    f.PaintPath(path, 0);
    // The chain is long enough to pop and still held when the time runs out, so it must be dropped
    // by the timer and not by a release.
    auto sweets = f.Drag(path, false);
    ASSERT_EQ(f.board().Selection.size(), 3u);
    f.h.Advance(5.5f);
    EXPECT_TRUE(f.board().Selection.empty());
    EXPECT_FALSE(f.board().SelectionMode);
    for (auto* s : sweets) EXPECT_FALSE(s->Selected);
    EXPECT_TRUE(Shown(f.level().LoseText));
    // Lifting the finger after the end must not pop the chain that was held.
    f.h.Release();
    f.h.Advance(0.5f);
    EXPECT_TRUE(f.Plays("pop").empty());
    f.h.Advance(3.5f);
    EXPECT_TRUE(Shown(ReferenceManager::Main()->TryAgainScreen));
}

TEST(SweetsLevel, PoppingEveryMarkerClearsTheBoardTopRowFirstAndCompletes) {
    SweetsFixture f(SweetsMode{.difficulty = 1});
    PopObjectives(f);
    ASSERT_TRUE(f.h.RunUntil([&] { return !f.level().useTimer; }, 1));
    EXPECT_TRUE(f.board().Selection.empty());
    f.h.Step();
    EXPECT_FALSE(f.gm().playerHasControl);  // no new chain while the board clears
    // The pops of the chains that won the level are removed, so the history holds just the final
    // clearing.
    f.mixer().ClearHistory();
    // This adds up to 2.3 s, by which time the sweets in all five rows must have popped.
    f.h.Advance(1.1f + 5 * 0.2f + 0.2f);
    // Row by row from the top: every pop of a row comes after every pop of the row above.
    std::vector<float> last(6, -1), first(6, 1e9f);
    for (int r = 1; r <= 5; ++r) {
        std::vector<MatchSweet*> row;
        // The array holds pointers to the five row members, and r - 1 picks one of them for this
        // level: r = 1 reads sweeties1, r = 5 reads sweeties5.
        for (auto& s : f.level().*(std::array{&LevelManager_MatchSweets::sweeties1, &LevelManager_MatchSweets::sweeties2,
                                              &LevelManager_MatchSweets::sweeties3, &LevelManager_MatchSweets::sweeties4,
                                              &LevelManager_MatchSweets::sweeties5}[static_cast<size_t>(r - 1)]))
            row.push_back(s.get());
        auto pops = f.Plays("pop", row);
        ASSERT_EQ(pops.size(), row.size()) << r;
        for (float t : pops) {
            first[static_cast<size_t>(r)] = std::min(first[static_cast<size_t>(r)], t);
            last[static_cast<size_t>(r)] = std::max(last[static_cast<size_t>(r)], t);
        }
    }
    // Row 5 is the top. For r = 4 the earliest pop of row 4 has to come after the latest pop of
    // row 5, and so on downwards.
    for (int r = 1; r < 5; ++r) EXPECT_GT(first[static_cast<size_t>(r)], last[static_cast<size_t>(r + 1)]) << r;
    size_t total = 0;
    for (auto* row : {&f.level().sweeties1, &f.level().sweeties2, &f.level().sweeties3, &f.level().sweeties4, &f.level().sweeties5})
        total += row->size();
    // The row lists together must be as long as the board's own list; a sweet missing from them
    // would never be cleared.
    EXPECT_EQ(total, f.board().AllSweets.size());
    f.h.Advance(1.2f);
    // The cleared sweets stay above the board.
    for (auto& s : f.board().AllSweets) EXPECT_FLOAT_EQ(s->transform().localPosition.y, SweetRules::kRecycleHeight);
    EXPECT_TRUE(f.level().completed);
    EXPECT_FALSE(f.gm().playerHasControl);
    // Winning at difficulty 1 opens difficulty 2.
    EXPECT_EQ(f.gm().Lvl1_curMaxDifficulty, 2);
}

TEST(SweetsLevel, CompletionUnlocksTheNextDifficultyAndAsksForTheBubble) {
    struct Case {
        int difficulty, curMax;
        bool bubble;
        int wantMax;
        bool wantBubble;
        int hardCompletes;
    };
    // The limit rises by one when the level played equals it, so 1 of 1 gives 2 and 3 of 3 gives
    // 4, while 1 of 3 stays at 3. The bubble is asked for at difficulty 1, not at 2 even if the
    // level had it set, and a win at 3 counts as a hard one.
    for (auto c : {Case{1, 1, true, 2, true, 0}, Case{1, 3, true, 3, true, 0}, Case{3, 3, false, 4, false, 1},
                   Case{2, 2, true, 3, false, 0}, Case{2, 3, false, 3, false, 0}}) {
        SweetsFixture f(SweetsMode{.difficulty = c.difficulty});
        f.gm().Lvl1_curMaxDifficulty = c.curMax;
        f.level().ShowSpeechBubble = c.bubble;
        // Completion is called directly, without popping the markers, so the result depends on
        // nothing but the values set above.
        f.level().CompleteLevel(5);
        EXPECT_EQ(f.gm().Lvl1_curMaxDifficulty, c.wantMax) << c.difficulty << "/" << c.curMax;
        EXPECT_EQ(f.gm().ShowDifficultyBubble, c.wantBubble) << c.difficulty << "/" << c.curMax;
        EXPECT_EQ(f.gm().AchievementSpecifics.MatchSweets_HardCompletes, c.hardCompletes) << c.difficulty;
        // The request is used up in all cases, also where it was not passed on to the game
        // manager.
        EXPECT_FALSE(f.level().ShowSpeechBubble);
        for (auto& s : f.board().AllSweets) EXPECT_TRUE(s->isSettled);
    }
}

TEST(SweetsTutorial, ScriptEndsOnTheShuffleButtonWhichStartsANormalRun) {
    SweetsFixture f(SweetsMode{.tutorial = true});
    auto& level = f.level();
    EXPECT_FALSE(Shown(SceneObject::Find("GameBoard")));
    EXPECT_TRUE(Shown(level.TutorialGO));
    EXPECT_TRUE(Shown(level.tutObjectives));
    EXPECT_FALSE(level.useTimer);
    EXPECT_FALSE(level.ShuffleButton->interactable);
    EXPECT_FALSE(f.gm().playerHasControl);
    // The waits add up to 1.6, 5.9, 10.9 and 13.5 s from here, and each lands just after the next
    // part of the script has appeared.
    f.h.Advance(1.6f);
    EXPECT_TRUE(Shown(level.TutText1));
    f.h.Advance(4.3f);
    EXPECT_FALSE(Shown(level.TutText1));
    EXPECT_TRUE(Shown(level.TutText2));
    f.h.Advance(5.0f);
    EXPECT_TRUE(Shown(level.TutText3));
    EXPECT_TRUE(Shown(level.TutorialFinger));
    f.h.Advance(2.6f);
    // The button and the player's control come on together with the clicking finger. Until then a
    // tap could not end the tutorial early.
    EXPECT_TRUE(level.ShuffleButton->interactable);
    EXPECT_TRUE(level.TutorialFinger->GetComponent<ClipPlayer>()->IsPlaying("Clicking"));
    EXPECT_TRUE(Shown(level.TutPopup));
    EXPECT_TRUE(f.gm().playerHasControl);
    f.h.Advance(1.0f);  // the tutorial waits for the child
    ASSERT_TRUE(f.h.Tap("ShuffleButton"));
    f.h.Step(2);
    EXPECT_FALSE(f.gm().Lvl1_tutorialMode);
    EXPECT_EQ(SceneManager::ActiveSceneName(), Activities::Get(ActivityId::Sweets).scene);
    EXPECT_TRUE(Shown(SceneObject::Find("GameBoard")));
    EXPECT_FALSE(Shown(SceneObject::Find("Tutorial")));
    // The level is fetched again because the tap loaded the scene anew, and the reference taken at
    // the top belongs to the old one.
    EXPECT_TRUE(Shown(f.level().YourTurnText));
    EXPECT_TRUE(f.level().useTimer);
}

// The level as the first scene: its ReferenceManager makes the progress singleton as it starts,
// and the level, the sweets, the board and the markers start after it in that order.
TEST(SweetsStart, AsTheFirstSceneTheLevelReadsTheProgressMadeThere) {
    // The plain core fixture is used because SweetsFixture boots the game first, and the progress
    // would then exist before the level does.
    CoreFixture f;
    f.MakeSoundManager();
    SceneCatalogue::Register(Activities::Get(ActivityId::Sweets).scene, SweetsScene::Build);
    // If a game manager were left over from elsewhere, the rest would pass without showing that
    // this scene makes its own.
    ASSERT_EQ(GameManager::instance, nullptr);
    f.h.LoadScene(Activities::Get(ActivityId::Sweets).scene);
    f.h.Step();
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_TRUE(f.gm().Lvl1_tutorialMode);  // a fresh game plays the tutorial first
    auto* level = SceneObject::Find("Level")->GetComponent<LevelManager_MatchSweets>();
    EXPECT_TRUE(Shown(level->TutorialGO));
    EXPECT_EQ(SceneObject::Find("GameBoard"), nullptr);  // hidden before its sweets started
    // Default instances are enough to read the order, and a lower number starts earlier. The level
    // has to come before the sweets so that it can hide the board in tutorial mode before they
    // start.
    EXPECT_LT(ReferenceManager().ExecutionOrder(), level->ExecutionOrder());
    EXPECT_LT(level->ExecutionOrder(), MatchSweet().ExecutionOrder());
    EXPECT_LT(MatchSweet().ExecutionOrder(), MatchSweets_Manager().ExecutionOrder());
    EXPECT_LT(MatchSweets_Manager().ExecutionOrder(), MatchSweet_Objective().ExecutionOrder());
}
