// The match-3 level: the objective panels by difficulty, the win and its unlock rule, the
// shuffle, the tutorial, the unlimited mode, the end of the clock and broken scene data.
#include <gtest/gtest.h>

#include <set>

#include "core/scene_names.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "tests/minigames/match3/match3_fixture.h"

namespace {
// Marks the sweet at `at` for panel k and pops it in a chain of four along its row.
void PopObjective(Match3Fixture& f, int k, Cell at) {
    f.Mark(k, at);
    std::vector<Cell> path{at};
    for (int i = 1; i <= 3; ++i) path.push_back({at.column <= 2 ? at.column + i : at.column - i, at.row});
    f.PaintPath({path.begin() + 1, path.end()}, f.panel(k).SweetID);
    f.Drag(path);
    f.h.Step(2);
}
bool Shown(const Ref<SceneObject>& o) { return LevelFixture::Shown(o); }
int Errors(const CaptureLogSink& log) {
    int n = 0;
    for (auto& e : log.Entries()) n += e.level == LogLevel::Error ? 1 : 0;
    return n;
}
}  // namespace

TEST(Match3Objectives, TheDifficultyOpensPanelsSetsTheScoreAndMarksOneSweetEach) {
    struct Case {
        int difficulty, open, score;
    };
    for (Case c : {Case{1, 3, 3}, Case{2, 4, 4}, Case{3, 5, 5}, Case{4, 5, 5}}) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        Match3Fixture f({.difficulty = c.difficulty, .deal = false});
        f.h.Step();
        EXPECT_EQ(f.level().Difficulty, c.difficulty);
        EXPECT_EQ(f.level().ScoreToCompleteLevel, c.score);
        std::set<int> kinds;
        for (int k = 0; k < 5; ++k) {
            Match3_Objective& o = f.panel(k);
            kinds.insert(o.SweetID);
            EXPECT_EQ(o.Unlocked, k < c.open) << k;
            EXPECT_EQ(Shown(o.Locked), k >= c.open) << k;
            int marked = 0;
            for (auto& s : f.board().AllSweets) marked += s->isObjective && s->SweetID == o.SweetID ? 1 : 0;
            EXPECT_EQ(marked, k < c.open ? 1 : 0) << k;
        }
        EXPECT_EQ(kinds.size(), 5u) << "two panels ask for one kind";
        EXPECT_EQ(*kinds.begin(), 0);
        EXPECT_EQ(*kinds.rbegin(), 4);
    }
}

// Each popped marked sweet ticks its panel a frame later and scores one; the third at
// difficulty 1 wins without a win caption, once, and the closed panels stay closed.
TEST(Match3Objectives, PoppedMarkedSweetsTickTheirPanelsAndTheThirdWinsAtDifficultyOne) {
    Match3Fixture f;
    PopObjective(f, 0, {0, 0});
    EXPECT_TRUE(f.panel(0).isComplete);
    EXPECT_TRUE(Shown(f.panel(0).Completed));
    EXPECT_EQ(f.level().totalScore, 1);
    EXPECT_FALSE(f.level().completed);
    PopObjective(f, 1, {5, 3});
    PopObjective(f, 2, {2, 5});
    EXPECT_EQ(f.level().totalScore, 3);
    EXPECT_TRUE(f.level().completed);
    EXPECT_FALSE(Shown(f.level().WinText));
    EXPECT_FALSE(f.level().useTimer);
    EXPECT_FALSE(f.panel(3).Unlocked);
    EXPECT_TRUE(Shown(f.panel(4).Locked));
    EXPECT_EQ(f.gm().currentEasyWins, 1);
    EXPECT_TRUE(f.gm().AchievementSpecifics.Minigame1) << "the match-3 scene completes slot 1";
    f.h.Advance(2);
    EXPECT_TRUE(Shown(f.refs->WellDoneScreen));
}

// A marked sweet at the end of a chain of five: its panel ticks and the mega sweet takes its cell.
TEST(Match3Objectives, AMarkedSweetEndingAChainOfFiveTicksAndAMegaSweetTakesItsCell) {
    Match3Fixture f;
    const std::vector<Cell> path{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    f.PaintPath(path, f.panel(0).SweetID);
    f.Mark(0, {4, 0});
    f.Drag(path);
    f.h.Step(2);
    EXPECT_TRUE(f.panel(0).isComplete);
    EXPECT_TRUE(f.At({4, 0})->isMegaSweet);
    EXPECT_FALSE(f.At({4, 0})->isObjective);
    EXPECT_TRUE(f.Whole());
}

// A mega sweet's row holding two marked sweets ticks both panels in one pop, reaching the score
// twice: the win is still counted once.
TEST(Match3Objectives, TwoTicksInOnePopWinOnce) {
    Match3Fixture f;
    f.level().totalScore = 2;
    f.Mark(0, {0, 2});
    f.Mark(1, {5, 2});
    Match3_Sweet* old = f.At({3, 2});
    std::erase_if(f.board().AllSweets, [old](auto& s) { return s.get() == old; });
    SceneObject& mega = Instantiate(f.board().MegaSweet, old->transform().Parent());
    mega.transform.localPosition = {0, Match3Rules::RowY(2), 0};
    f.board().AllSweets.emplace_back(*mega.GetComponent<Match3_Sweet>());
    Destroy(old->sceneObject());
    f.h.Step();
    f.PaintPath({{1, 1}, {2, 1}, {4, 1}});
    f.Drag({{1, 1}, {2, 1}, {3, 2}, {4, 1}});
    f.h.Step(2);
    EXPECT_TRUE(f.panel(0).isComplete);
    EXPECT_TRUE(f.panel(1).isComplete);
    EXPECT_EQ(f.level().totalScore, 4);
    EXPECT_TRUE(f.level().completed);
    EXPECT_EQ(f.gm().AchievementSpecifics.MegaSweetsUsed, 1);
    EXPECT_EQ(f.gm().currentEasyWins, 1);
    EXPECT_EQ(f.h.analytics().Count("Level", "CompleteEasy", Activities::kMatch3Scene), 1);
}

// The unlocked difficulty rises only from the slot's top level (3), to every level done (4);
// hard wins count for the achievement.
TEST(Match3Level, AWinRaisesTheUnlockedDifficultyOnlyFromTheTop) {
    struct Case {
        int difficulty, curMax, after, hard;
    };
    for (Case c : {Case{3, 3, 4, 1}, Case{2, 2, 2, 0}, Case{1, 1, 1, 0}, Case{1, 3, 4, 0}, Case{3, 4, 4, 1}}) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " played at " + std::to_string(c.curMax) + " unlocked");
        Match3Fixture f({.difficulty = c.difficulty, .curMax = c.curMax});
        f.level().AddScore(f.level().ScoreToCompleteLevel);
        EXPECT_TRUE(f.level().completed);
        EXPECT_EQ(f.gm().Lvl1_curMaxDifficulty, c.after);
        EXPECT_EQ(f.gm().AchievementSpecifics.MatchSweets_HardCompletes, c.hard);
        EXPECT_TRUE(f.h.RunUntil([&] { return f.gm().currentStars > 0; }, 10));
        EXPECT_EQ(f.gm().currentStars, c.difficulty) << "five stars asked for: as many as the difficulty";
    }
}

// After two ticks a shuffle deals a new board: the ticked panels keep their ticks and get no
// marked sweet; the open ones are marked again.
TEST(Match3Level, AShuffleKeepsTickedPanelsAndMarksTheOthersAgain) {
    Match3Fixture f({.difficulty = 2});
    PopObjective(f, 0, {0, 0});
    PopObjective(f, 1, {5, 3});
    std::vector<Ref<Match3_Sweet>> old(f.board().AllSweets.begin(), f.board().AllSweets.end());
    ASSERT_TRUE(f.h.Tap("ShuffleButton"));
    for (auto& s : old) EXPECT_FALSE(s);
    EXPECT_TRUE(f.Whole());
    EXPECT_EQ(f.level().totalScore, 2);
    for (int k = 0; k < 5; ++k) {
        int marked = 0;
        for (auto& s : f.board().AllSweets) marked += s->isObjective && s->SweetID == f.panel(k).SweetID ? 1 : 0;
        EXPECT_EQ(marked, k == 2 || k == 3 ? 1 : 0) << k;
        EXPECT_EQ(f.panel(k).isComplete, k < 2) << k;
    }
    EXPECT_TRUE(Shown(f.panel(0).Completed));
    EXPECT_FALSE(f.panel(4).Unlocked);
}

// The first run: the board hidden, the three demonstrations with each line spoken and written,
// the hand at the shuffle button; the button then ends the tutorial and opens a timed run.
TEST(Match3Tutorial, ShowsThreeChainsSaysEveryLineAndEndsAtTheShuffleButton) {
    Match3Fixture f({.tutorial = true});
    f.h.Step();
    EXPECT_FALSE(f.board().sceneObject().activeSelf());
    EXPECT_TRUE(Shown(f.level().TutorialGO));
    EXPECT_FALSE(Shown(f.level().TimerGO));
    EXPECT_FALSE(f.level().useTimer);
    EXPECT_FALSE(Shown(f.level().overallGameComponents.front())) << "the objective panels show";
    EXPECT_FALSE(f.level().ShuffleButton->interactable);
    f.h.Advance(4.2f);
    EXPECT_TRUE(Shown(f.level().TutorialLine));
    EXPECT_FLOAT_EQ(f.level().TutorialSweetsRight[1]->transform.localScale.x, 1.5f);
    f.h.Advance(17);
    struct Line {
        const char* id;
        float at;
    };
    for (Line l : {Line{"match3_tut_1", 2.5f}, Line{"match3_tut_2", 6.55f}, Line{"match3_tut_3", 11.7f}, Line{"match3_tut_4", 14.75f}}) {
        std::vector<float> plays = f.Plays(l.id);
        ASSERT_EQ(plays.size(), 1u) << l.id;
        EXPECT_NEAR(plays[0], l.at, 0.2f) << l.id;
    }
    EXPECT_TRUE(Shown(f.level().TutorialCaptions[3]));
    EXPECT_FALSE(Shown(f.level().TutorialMegaSweet));
    EXPECT_TRUE(f.level().TutorialSweetsAllReplacements.back()->activeSelf());
    EXPECT_TRUE(f.level().ShuffleButton->interactable);
    EXPECT_TRUE(f.gm().playerHasControl);
    EXPECT_TRUE(Shown(f.level().TutPopup));
    ASSERT_TRUE(f.h.Tap("ShuffleButton"));
    f.h.Step(2);
    EXPECT_FALSE(f.gm().Lvl1_tutorialMode);
    EXPECT_EQ(SceneManager::ActiveSceneName(), Activities::kMatch3Scene);
    EXPECT_TRUE(f.board().sceneObject().activeSelf());
    EXPECT_FALSE(Shown(f.level().TutorialGO));
    EXPECT_TRUE(f.level().useTimer);
    EXPECT_TRUE(f.Whole());
}

// Unlimited: no clock and no hurry-up, even with the tutorial still due (no tutorial then); the
// objectives still end the level.
TEST(Match3Unlimited, NoClockNoTutorialAndTheObjectivesStillEndIt) {
    Match3Fixture f({.tutorial = true, .unlimited = true});
    f.Deal();
    EXPECT_TRUE(f.board().sceneObject().activeSelf());
    EXPECT_FALSE(Shown(f.level().TutorialGO));
    EXPECT_FALSE(Shown(f.level().TimerGO));
    f.h.Advance(5);
    EXPECT_FALSE(f.level().useTimer);
    EXPECT_FLOAT_EQ(f.level().currentTime, f.level().OverallTime);
    EXPECT_TRUE(f.Plays("HurryUp").empty());
    EXPECT_FALSE(Shown(f.refs->TryAgainScreen));
    PopObjective(f, 0, {0, 0});
    PopObjective(f, 1, {5, 3});
    PopObjective(f, 2, {2, 5});
    EXPECT_TRUE(f.level().completed);
}

// The end of the clock: a chain still held is dropped and pops nothing; a panel ticked in the
// frame the clock ran out shows its tick, but the run is lost, not won.
TEST(Match3Level, AfterTheClockNoChainPopsAndALateTickDoesNotWin) {
    {
        Match3Fixture f;
        const std::vector<Cell> path{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        f.PaintPath(path);
        f.Drag(path, false);
        f.level().currentTime = 0.01f;
        f.h.Step(2);
        EXPECT_TRUE(f.board().SweetsSelected.empty());
        Ref<Match3_Sweet> first = *f.At({0, 0});
        f.h.Release();
        f.h.Step();
        EXPECT_TRUE(first) << "a chain popped after the time ran out";
    }
    {
        Match3Fixture f;
        f.level().totalScore = 2;
        f.Mark(0, {0, 0});
        const std::vector<Cell> path{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        f.PaintPath({path.begin() + 1, path.end()}, f.panel(0).SweetID);
        f.Drag(path, false);
        // The clock runs out in the frame the chain pops; the tick comes a frame later.
        f.level().currentTime = 0.01f;
        f.h.Release();
        f.h.Step(2);
        EXPECT_TRUE(f.panel(0).isComplete);
        EXPECT_FALSE(f.level().completed);
        ASSERT_TRUE(f.h.RunUntil([&] { return Shown(f.refs->TryAgainScreen); }, 5));
        EXPECT_FALSE(Shown(f.refs->WellDoneScreen));
        EXPECT_EQ(f.gm().currentStars, 0);
        EXPECT_EQ(f.gm().currentEasyWins, 0);
    }
}

// Broken scene data: one clear error each, and the scene still opens with its clock running.
TEST(Match3BrokenScene, MissingPiecesLogOneErrorAndTheSceneStillOpens) {
    struct Case {
        const char* name;
        void (*breakIt)(Match3_GamePlay&);
        const char* error;
        bool dealt;
    };
    for (Case c : {Case{"no sweet template", [](Match3_GamePlay& b) { b.Sweet = {}; }, "no sweet template", false},
                   Case{"a column renamed", [](Match3_GamePlay& b) { b.Columns[2]->SetName("Column 3"); }, "no \"Column (3)\"", false},
                   Case{"no mega sweet", [](Match3_GamePlay& b) { b.MegaSweet = {}; }, "no mega sweet template", true},
                   Case{"four pictures for five panels", [](Match3_GamePlay& b) { b.ObjectiveSweets.pop_back(); }, "no kind is left", true},
                   Case{"a panel missing", [](Match3_GamePlay& b) { b.Objectives.pop_back(); }, "4 objective panels of 5", true}}) {
        SCOPED_TRACE(c.name);
        Match3Fixture f({.deal = false});
        ScopedLogCapture log;
        c.breakIt(f.board());
        f.h.Step();
        EXPECT_EQ(Errors(*log), 1);
        EXPECT_TRUE(log->Contains(c.error, LogLevel::Error)) << "no error naming it";
        EXPECT_EQ(f.board().AllSweets.size(), c.dealt ? 36u : 0u);
        f.h.Advance(1);
        EXPECT_TRUE(f.level().useTimer);
        EXPECT_LT(f.level().currentTime, f.level().OverallTime);
    }
}

// Without a mega sweet to leave, a chain of five pops as an ordinary one: no cell is left empty.
TEST(Match3BrokenScene, WithoutAMegaSweetAChainOfFiveRefillsItsLastCell) {
    Match3Fixture f({.deal = false});
    ScopedLogCapture log;
    f.board().MegaSweet = {};
    f.Deal();
    const std::vector<Cell> path{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}};
    f.PaintPath(path);
    f.Drag(path);
    f.h.Step();
    EXPECT_TRUE(f.Whole());
    EXPECT_TRUE(log->Contains("no mega sweet template", LogLevel::Error));
}
