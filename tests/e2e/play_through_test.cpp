// The first playable loop from the boot scene: menu, hub, map, the sweets level won by real
// chains at difficulty 1, the well-done screen, the map with difficulty 2 open; then a time-out,
// the try-again screen, retry and exit.
#include "tests/e2e/play_through.h"

#include <cstdio>

#include "core/level_screens.h"
#include "core/widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "screens/map/ms_popup_main.h"

namespace {
Image* ImageOf(const Ref<SceneObject>& o) { return o ? o->GetComponent<Image>() : nullptr; }

// The fill of the well-done screen's rank bar, or -1.
float RankBarFill() {
    ReferenceManager* refs = ReferenceManager::Main();
    auto* ui = refs && refs->WellDoneScreen ? refs->WellDoneScreen->GetComponent<UI_WellDoneScreen>() : nullptr;
    Image* fill = ui ? ImageOf(ui->ProgressBar) : nullptr;
    return fill ? fill->fillAmount() : -1;
}

int StarsShown() {
    ReferenceManager* refs = ReferenceManager::Main();
    auto* ui = refs && refs->WellDoneScreen ? refs->WellDoneScreen->GetComponent<UI_WellDoneScreen>() : nullptr;
    if (!ui) return 0;
    int n = 0;
    for (auto* s : {&ui->Star_1, &ui->Star_2, &ui->Star_3, &ui->DoubleStar1, &ui->DoubleStar2, &ui->DoubleStar3,
                    &ui->TripleStar1, &ui->TripleStar2, &ui->TripleStar3})
        n += PlayThrough::Shown(*s) ? 1 : 0;
    return n;
}

// Closes a promotion popup if one is up over the screen.
void ClosePromotion(PlayThrough& p) {
    ReferenceManager* refs = ReferenceManager::Main();
    if (refs && PlayThrough::Shown(refs->RankUp)) {
        p.Shot("rank-up");
        p.h.Tap("CloseButton");
        p.h.Advance(0.5f);
    }
}
}  // namespace

TEST(PlayThroughLoop, WinSweetsAtDifficultyOneThenTimeOutRetryAndExit) {
    PlayThrough p("loop");
    ASSERT_EQ(PlayThrough::Scene(), kBootScene);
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
    p.Shot("sweets-board");

    int chains = p.WinSweets();
    ASSERT_TRUE(p.level().completed) << "not won after " << chains << " chains";
    EXPECT_GE(chains, 1);
    EXPECT_EQ(gm.Lvl1_curMaxDifficulty, 2);

    // The well-done screen: the stars fly in and the rank bar fills before continue shows.
    ReferenceManager* refs = ReferenceManager::Main();
    ASSERT_TRUE(p.h.RunUntil([&] { return PlayThrough::Shown(refs->WellDoneScreen); }, 15));
    // The first win also shows the tap-continue hint and the rate-us prompt over the panel: a
    // child taps the hint away and closes the prompt.
    p.h.Advance(0.3f);
    if (SceneObject::Find("MaskText")) {
        p.Shot("well-done-hint-and-rate-us");
        ASSERT_TRUE(p.h.Tap("MaskText"));
    }
    if (SceneObject::Find("RateClose")) {
        ASSERT_TRUE(p.h.Tap("RateClose"));
    }
    p.h.Step();
    p.Shot("well-done-stars");
    float firstFill = RankBarFill();
    ASSERT_TRUE(p.h.RunUntil([] { return SceneObject::Find("ContinueButton") != nullptr; }, 20));
    p.h.Advance(0.3f);
    p.Shot("well-done-continue");
    EXPECT_GE(StarsShown(), 1);
    EXPECT_GT(RankBarFill(), firstFill) << "the rank bar did not fill";
    const int stars = gm.currentStars;
    EXPECT_GT(stars, 0);
    std::printf("won with %d chains and %d shuffles, %d stars, rank bar %.2f -> %.2f\n", chains, p.shuffles, stars, firstFill, RankBarFill());
    ClosePromotion(p);

    ASSERT_TRUE(p.h.Tap("ContinueButton"));
    ASSERT_TRUE(p.WaitForScene("MinigameSelection", 15)) << PlayThrough::Scene();
    p.h.Advance(1.5f);
    ClosePromotion(p);
    p.Shot("map-after-win");
    EXPECT_EQ(gm.currentStars, stars);
    EXPECT_EQ(gm.Lvl1_curMaxDifficulty, 2);
    // The counter reads four digits ("0001").
    EXPECT_EQ(std::stoi("0" + Widgets::GetText(SceneObject::Find("StarsAmount"))), stars);

    // The popup's three-star row: easy and medium open, hard still locked.
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("MapIcon1"));
    p.h.Advance(0.5f);
    refs = ReferenceManager::Main();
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
            ASSERT_TRUE(p.h.RunUntil([&] { return !PlayThrough::Shown(ReferenceManager::Main()->TryAgainScreen) && SceneObject::Find("Level"); }, 10));
            ASSERT_EQ(PlayThrough::Scene(), "Level 1 - Match 3");
            p.h.Advance(1);
            p.Shot("retry");
            EXPECT_GT(p.level().currentTime, p.level().OverallTime - 5) << "the retry did not restart the clock";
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
