// Slot 1 set to the match-3 board, from the map: the tutorial, then every difficulty won by the
// chains the test reads off the board, the higher ones unlocked by wins on the sweets (the two
// boards share slot 1's difficulties); then a run left to run out, with retry and exit.
#include <algorithm>
#include <cstdio>

#include "engine/settings.h"
#include "minigames/match3/level_manager_match3.h"
#include "minigames/match3/match3_gameplay.h"
#include "minigames/match3/match3_objective.h"
#include "minigames/match3/match3_sweet.h"
#include "screens/map/ms_popup_main.h"
#include "tests/e2e/play_through.h"

namespace {
LevelManager_Match3& Level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_Match3>(); }
Match3_GamePlay& Board() { return *Level().Board(); }

// The settings for one test, put back after it.
struct Slot1Board {
    nlohmann::json saved = Settings::Json();
    explicit Slot1Board(const char* board) { Set(board); }
    ~Slot1Board() { Settings::SetJson(saved); }
    void Set(const char* board) {
        nlohmann::json j = Settings::Json();
        j["minigames"]["slot1Board"] = board;
        Settings::SetJson(j);
    }
};

// What a chain the child can see would do: sweets of one kind, each touching the one before
// (a mega sweet joins any), four or more.
struct Chain {
    std::vector<Match3_Sweet*> sweets;
    int worth = 0;
};

int Worth(const std::vector<Match3_Sweet*>& chain) {
    int worth = static_cast<int>(chain.size());
    for (Match3_Sweet* s : chain) {
        if (s->isObjective) worth += 100;
        if (!s->isMegaSweet) continue;
        // Its row goes too, with the marked sweets in it.
        for (auto& other : Board().AllSweets)
            if (other->y == s->y && other->isObjective && std::find(chain.begin(), chain.end(), other.get()) == chain.end()) worth += 100;
    }
    if (chain.size() >= 5) worth += 20;  // leaves a mega sweet
    return worth;
}

void Grow(std::vector<Match3_Sweet*>& chain, int kind, Chain& best) {
    if (chain.size() >= 4) {
        if (int w = Worth(chain); w > best.worth) best = {chain, w};
    }
    if (chain.size() >= 6) return;
    Match3_Sweet* last = chain.back();
    for (Match3_Sweet* next :
         {last->AboveSweet.get(), last->BelowSweet.get(), last->LeftSweet.get(), last->RightSweet.get(),
          last->RightSweet ? last->RightSweet->AboveSweet.get() : nullptr, last->RightSweet ? last->RightSweet->BelowSweet.get() : nullptr,
          last->LeftSweet ? last->LeftSweet->AboveSweet.get() : nullptr, last->LeftSweet ? last->LeftSweet->BelowSweet.get() : nullptr}) {
        if (!next || std::find(chain.begin(), chain.end(), next) != chain.end()) continue;
        if (!next->isMegaSweet && kind >= 0 && next->SweetID != kind) continue;
        chain.push_back(next);
        Grow(chain, kind >= 0 || next->isMegaSweet ? kind : next->SweetID, best);
        chain.pop_back();
    }
}

Chain BestChain() {
    Chain best;
    for (auto& s : Board().AllSweets) {
        std::vector<Match3_Sweet*> chain{s.get()};
        Grow(chain, s->isMegaSweet ? -1 : s->SweetID, best);
    }
    return best;
}

Vector2 Where(const Match3_Sweet& s) {
    Vector3 p = s.transform().Position();
    return {p.x, p.y};
}

void Drag(PlayThrough& p, const std::vector<Match3_Sweet*>& chain, const char* shot) {
    std::vector<Vector2> points;
    for (Match3_Sweet* s : chain) points.push_back(Where(*s));
    p.h.PressWorld(points[0]);
    for (size_t i = 1; i < points.size(); ++i) p.h.DragToWorld(points[i], 0.12f);
    p.h.Step();
    if (shot) p.Shot(shot);
    p.h.ReleaseWorld(points.back());
}

bool Grown() {
    for (auto& c : Board().Columns)
        if (c->transform.localScale.x != 1) return false;
    return true;
}

int Megas() {
    int n = 0;
    for (auto& s : Board().AllSweets) n += s->isMegaSweet ? 1 : 0;
    return n;
}

// Reads the board and drags the best chain it sees, marked sweets first; when no chain reaches
// one, a chain of five makes a mega sweet for later (two at most), else a shuffle deals anew.
// Until the level is won; answers the chains dragged.
int WinMatch3(PlayThrough& p, bool shots, int& shuffles) {
    EXPECT_TRUE(p.h.RunUntil([] { return Grown() && PlayThrough::gm().playerHasControl; }, 5));
    int chains = 0;
    for (int round = 0; round < 150 && !Level().completed; ++round) {
        Chain best = BestChain();
        if (best.worth < 100 && (best.sweets.size() < 5 || Megas() >= 2)) {
            p.h.Tap("ShuffleButton");
            ++shuffles;
            p.h.Step();
            continue;
        }
        Drag(p, best.sweets, shots && chains == 0 ? "match3-dragging" : nullptr);
        ++chains;
        // The tick lands a frame later; the fallen sweets settle.
        p.h.Advance(0.3f);
    }
    return chains;
}
}  // namespace

TEST(PlayThroughMatch3, TutorialThenEveryDifficultyWonFromTheBoardThenATimeOut) {
    Slot1Board setting("match3");
    PlayThrough p("match3");
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    p.PlayFromMap(ActivityId::Sweets, 1, "match3-popup");
    if (HasFatalFailure()) return;
    ASSERT_EQ(PlayThrough::Scene(), Activities::kMatch3Scene);
    p.PastTheTutorial(ActivityId::Sweets, "match3-tutorial", 30);
    if (HasFatalFailure()) return;

    struct Round {
        int difficulty, objectives, curMaxAfter;
    };
    for (Round r : {Round{1, 3, 1}, Round{2, 4, 2}, Round{3, 5, 4}}) {
        SCOPED_TRACE("difficulty " + std::to_string(r.difficulty));
        if (r.difficulty > 1) {
            // The sweets unlock the next difficulty; the match-3 raises it only from the top.
            setting.Set("sweets");
            ASSERT_TRUE(p.h.LoadScene(SceneNames::kMap));
            p.h.Advance(1.5f);
            p.ClosePromotion();
            p.PlaySweets(r.difficulty - 1, "sweets-popup-" + std::to_string(r.difficulty - 1));
            if (HasFatalFailure()) return;
            ASSERT_TRUE(p.h.RunUntil([&] { return p.BoardAtRest(); }, 10));
            p.WinSweets();
            ASSERT_TRUE(p.level().completed) << "the sweets were not won";
            p.ContinueFromWellDone();
            if (HasFatalFailure()) return;
            ASSERT_EQ(gm.Lvl1_curMaxDifficulty, r.difficulty) << "the sweets did not unlock it";
            setting.Set("match3");
            ASSERT_TRUE(p.h.LoadScene(SceneNames::kMap));
            p.h.Advance(1.5f);
            p.ClosePromotion();
            p.PlayFromMap(ActivityId::Sweets, r.difficulty, "match3-popup-" + std::to_string(r.difficulty));
            if (HasFatalFailure()) return;
        }
        const int stars = gm.currentStars, hard = gm.AchievementSpecifics.MatchSweets_HardCompletes;
        p.h.Advance(1);
        p.Shot("match3-" + std::to_string(r.difficulty));
        EXPECT_EQ(Level().ScoreToCompleteLevel, r.objectives);
        int open = 0;
        for (auto& o : Board().Objectives) open += o->Unlocked ? 1 : 0;
        EXPECT_EQ(open, r.objectives);
        int shuffles = 0;
        const int chains = WinMatch3(p, r.difficulty == 1, shuffles);
        ASSERT_TRUE(Level().completed) << "not won after " << chains << " chains and " << shuffles << " shuffles";
        EXPECT_EQ(Level().totalScore, r.objectives);
        const float left = Level().currentTime;
        EXPECT_GT(left, 0);
        p.ContinueFromWellDone();
        if (HasFatalFailure()) return;
        EXPECT_EQ(gm.currentStars, stars + r.difficulty);
        EXPECT_EQ(gm.Lvl1_curMaxDifficulty, r.curMaxAfter);
        EXPECT_EQ(gm.AchievementSpecifics.MatchSweets_HardCompletes, hard + (r.difficulty == 3 ? 1 : 0));
        EXPECT_TRUE(gm.AchievementSpecifics.Minigame1);
        std::printf("match-3 %d: %d chains, %d shuffles, %.0f s left, stars %d -> %d\n", r.difficulty, chains, shuffles, left, stars,
                    gm.currentStars);
    }
    // Two wins at each of the first two levels (the sweets' and the match-3's), one at the third.
    EXPECT_EQ(gm.currentEasyWins, 2);
    EXPECT_EQ(gm.currentMediumWins, 2);
    EXPECT_EQ(gm.currentHardWins, 1);

    // Every level done: the popup opens all three.
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("MapIcon1"));
    p.h.Advance(0.5f);
    EXPECT_EQ(SceneObject::Find("Diff3_Lock3"), nullptr) << "the hard level is still locked";
    p.Shot("popup-every-level-done");
    ASSERT_TRUE(p.h.Tap("TouchArea1"));
    p.h.Advance(0.3f);
    ASSERT_TRUE(p.h.Tap("PlayBttn"));
    ASSERT_TRUE(p.WaitForScene(Activities::kMatch3Scene, 15)) << PlayThrough::Scene();
    p.TimeOutRetryAndExit(ActivityId::Sweets);
    std::printf("screenshots in %s\n", p.shots.string().c_str());
}
