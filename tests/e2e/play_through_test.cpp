// The first playable loop from the boot scene: menu, hub, map, the sweets level won by real
// chains at difficulty 1, the well-done screen, the map with difficulty 2 open; then a time-out,
// the try-again screen, retry and exit.
#include "tests/e2e/play_through.h"

#include <cstdio>

#include "core/scene_names.h"
#include "core/widgets.h"
#include "screens/map/ms_popup_main.h"

TEST(PlayThroughLoop, WinSweetsAtDifficultyOneThenTimeOutRetryAndExit) {
    PlayThrough p("loop");
    ASSERT_EQ(PlayThrough::Scene(), SceneNames::kBoot);
    p.h.Step(2);
    p.Shot("boot");
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    EXPECT_EQ(gm.currentStars, 0);
    EXPECT_EQ(gm.Lvl1_curMaxDifficulty, 1);

    // A fresh game: only the easy star of the sweets is open.
    p.PlaySweets(1, "sweets-popup");
    if (HasFatalFailure()) return;
    EXPECT_EQ(gm.Lvl1_Difficulty, 1);
    p.ThroughTheTutorial();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(p.h.RunUntil([&] { return p.BoardAtRest(); }, 10));
    EXPECT_EQ(p.board()->ObjectivesThisGame, SweetRules::ObjectivesFor(1));
    EXPECT_NE(SceneObject::Find("T_Progress"), nullptr) << "no countdown bar in a timed run";
    p.h.Advance(1);
    p.Shot("sweets-board");

    int chains = p.WinSweets();
    ASSERT_TRUE(p.level().completed) << "not won after " << chains << " chains";
    EXPECT_GE(chains, 1);
    EXPECT_EQ(gm.Lvl1_curMaxDifficulty, 2);

    // The well-done screen: the stars fly in and the rank bar fills before continue shows.
    p.ContinueFromWellDone();
    if (HasFatalFailure()) return;
    EXPECT_GE(p.starsShown, 1);
    EXPECT_GT(p.fillAtContinue, p.fillWhenShown) << "the rank bar did not fill";
    const int stars = gm.currentStars;
    EXPECT_GT(stars, 0);
    std::printf("won with %d chains and %d shuffles, %d stars, rank bar %.2f -> %.2f\n", chains, p.shuffles, stars, p.fillWhenShown,
                p.fillAtContinue);
    p.Shot("map-after-win");
    EXPECT_EQ(gm.currentStars, stars);
    EXPECT_EQ(gm.Lvl1_curMaxDifficulty, 2);
    // The counter reads four digits ("0001").
    EXPECT_EQ(std::stoi("0" + Widgets::GetText(SceneObject::Find("StarsAmount"))), stars);

    // The popup's three-star row: easy and medium open, hard still locked.
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("MapIcon1"));
    p.h.Advance(0.5f);
    ReferenceManager* refs = ReferenceManager::Main();
    ASSERT_TRUE(PlayThrough::Shown(refs->LevelPopup));
    auto* popup = refs->LevelPopup->GetComponent<MS_PopupMain>();
    EXPECT_TRUE(PlayThrough::Shown(popup->Diff3));
    EXPECT_EQ(SceneObject::Find("Diff3_Lock1"), nullptr);
    EXPECT_EQ(SceneObject::Find("Diff3_Lock2"), nullptr) << "difficulty 2 is still locked";
    EXPECT_NE(SceneObject::Find("Diff3_Lock3"), nullptr) << "difficulty 3 opened too soon";
    p.Shot("popup-difficulty-two-open");

    // Difficulty 2, left to run out: the try-again screen, retry, then exit to the map.
    ASSERT_TRUE(p.h.Tap("TouchArea2"));
    p.h.Advance(0.3f);
    ASSERT_TRUE(p.h.Tap("PlayBttn"));
    ASSERT_TRUE(p.WaitForScene("Level 1 - Match 3", 15)) << PlayThrough::Scene();
    EXPECT_EQ(gm.Lvl1_Difficulty, 2);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ASSERT_TRUE(p.h.RunUntil([&] { return p.BoardAtRest(); }, 10));
        EXPECT_EQ(p.board()->ObjectivesThisGame, SweetRules::ObjectivesFor(2));
        const float overall = p.level().OverallTime;
        ASSERT_TRUE(p.h.RunUntil([&] { return PlayThrough::Shown(ReferenceManager::Main()->TryAgainScreen); }, overall + 10));
        EXPECT_FALSE(p.level().completed);
        p.h.Advance(0.5f);
        p.Shot(attempt == 1 ? "try-again" : "try-again-second");
        EXPECT_EQ(gm.currentStars, stars) << "a time-out gave stars";
        EXPECT_EQ(gm.Lvl1_curMaxDifficulty, 2);
        if (attempt == 1) {
            ASSERT_TRUE(p.h.Tap("RetryButton"));
            ASSERT_TRUE(p.h.RunUntil(
                [&] { return !PlayThrough::Shown(ReferenceManager::Main()->TryAgainScreen) && SceneObject::Find("Level"); }, 10));
            ASSERT_EQ(PlayThrough::Scene(), "Level 1 - Match 3");
            p.h.Advance(1);
            p.Shot("retry");
            EXPECT_GT(p.level().currentTime, p.level().OverallTime - 5) << "the retry did not restart the clock";
            // The first clock ran out in full; the second is cut short to keep the run quick.
            p.level().currentTime = 3;
        }
    }
    ASSERT_TRUE(p.h.Tap("ExitButton"));
    ASSERT_TRUE(p.WaitForScene("MinigameSelection", 15)) << PlayThrough::Scene();
    p.h.Advance(1);
    p.Shot("map-after-exit");
    EXPECT_EQ(gm.currentStars, stars);
    EXPECT_EQ(gm.Lvl1_curMaxDifficulty, 2);
    std::printf("screenshots in %s\n", p.shots.string().c_str());
}

// At the final rank the map offers unlimited sweets: the board opens with a score and no clock,
// chains score, and home takes the score back to the map as the high score.
TEST(PlayThroughLoop, UnlimitedSweetsFromTheMapAtTheFinalRank) {
    PlayThrough p("unlimited");
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    ASSERT_FALSE(gm.Ranks.empty());
    gm.currentRank = gm.Ranks.back();
    gm.nextRank = nullptr;
    gm.currentStars = gm.currentRank->StarsToThisRank;
    gm.Lvl1_tutorialMode = false;
    ASSERT_TRUE(p.h.Tap("MapIcon1"));
    p.h.Advance(0.5f);
    ASSERT_NE(SceneObject::Find("PlayUnlimitedBttn"), nullptr) << "no unlimited play at the final rank";
    p.Shot("popup-unlimited");
    ASSERT_TRUE(p.h.Tap("PlayUnlimitedBttn"));
    ASSERT_TRUE(p.WaitForScene("Level 1 - Match 3", 15)) << PlayThrough::Scene();
    EXPECT_TRUE(gm.unlimitedMatchSweets);
    ASSERT_TRUE(p.h.RunUntil([&] { return p.BoardAtRest(); }, 10));
    EXPECT_FALSE(p.level().useTimer);
    EXPECT_TRUE(PlayThrough::Shown(p.level().ScoreCount));
    EXPECT_FALSE(PlayThrough::Shown(p.level().ObjectivesZone));
    EXPECT_EQ(SceneObject::Find("TimerBar"), nullptr) << "the countdown bar shows with no countdown";

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(p.h.RunUntil([&] { return p.BoardAtRest(); }, 8));
        std::vector<MatchSweet*> chain = p.FindChain();
        if (chain.empty()) break;
        p.DragChain(chain);
        p.h.Step();
    }
    ASSERT_TRUE(p.h.RunUntil([&] { return p.BoardAtRest() && p.board()->lerpEndScore > 0; }, 8));
    p.h.Advance(2);
    const int score = p.board()->score;
    EXPECT_GT(score, 0);
    p.Shot("unlimited-score");
    ASSERT_TRUE(p.h.Tap("HomeButton"));
    ASSERT_TRUE(p.WaitForScene("MinigameSelection", 15)) << PlayThrough::Scene();
    EXPECT_EQ(gm.MatchSweetsHighScore, score);
}

// A win that carries the stars over the first rank's mark: the promotion shows on the well-done
// screen and the child comes back to the map a Patrolman.
TEST(PlayThroughLoop, AWinThatReachesTheFirstRankPromotes) {
    PlayThrough p("promotion");
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    ASSERT_FALSE(gm.Ranks.empty());
    const Rank* first = gm.Ranks.front();
    gm.currentStars = first->StarsToThisRank - 1;
    p.PlaySweets(1, "sweets-popup");
    if (HasFatalFailure()) return;
    p.ThroughTheTutorial();
    if (HasFatalFailure()) return;
    p.WinSweets();
    ASSERT_TRUE(p.level().completed);
    p.ContinueFromWellDone();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(p.bannerShown) << "no new-rank banner on the well-done screen";
    EXPECT_EQ(p.promotionsSeen, 0) << "the promotion showed twice";
    EXPECT_EQ(gm.currentRank, first);
    EXPECT_EQ(first->RankName, "Patrolman");
    EXPECT_GE(gm.currentStars, first->StarsToThisRank);
    p.Shot("map-as-patrolman");
}

// "Your turn!" shows over the middle of the board as play starts; the sweets under it still
// take the finger.
TEST(PlayThroughLoop, SweetsUnderTheYourTurnCaptionTakeTheFinger) {
    PlayThrough p("your-turn");
    p.ToTheMap();
    if (HasFatalFailure()) return;
    PlayThrough::gm().Lvl1_tutorialMode = false;
    p.PlaySweets(1, "sweets-popup");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(p.h.RunUntil([&] { return p.BoardAtRest(); }, 10));
    ASSERT_TRUE(PlayThrough::Shown(p.level().YourTurnText));
    p.Shot("your-turn");
    ASSERT_FALSE(p.board()->AllSweets.empty());
    for (auto& s : p.board()->AllSweets) {
        Vector2 screen = Harness::WorldToScreen(PlayThrough::Where(s.get()));
        // The caption's plate spans the middle rows: ask what the finger meets at each sweet.
        SceneObject* hit = TouchDispatcher::HitAt(screen);
        EXPECT_EQ(hit, &s->sceneObject()) << s->name() << " is covered by " << (hit ? hit->name() : "nothing");
    }
}
