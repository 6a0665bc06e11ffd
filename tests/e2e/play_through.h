#pragma once
// The whole game, headless, as a child plays it: the real scenes from the boot scene on, the
// finger through the Harness, and an off-screen picture of each step drawn by the desktop
// renderer. Pictures go to $KP_E2E_SHOTS when set, else to a folder removed when the test ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/level_screens.h"
#include "core/player.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/scene_names.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/preference_store.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/touch_dispatch.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "minigames/sweets/level_manager_match_sweets.h"
#include "minigames/sweets/match_sweet.h"
#include "minigames/sweets/match_sweet_objective.h"
#include "minigames/sweets/match_sweets_manager.h"
#include "minigames/sweets/sweet_rules.h"
#include "tests/support/shots.h"

class PlayThrough {
public:
    // The game saves to `store` when one is given (a real save file), else to the Harness's own.
    explicit PlayThrough(const std::string& runName, PreferenceStore* store = nullptr) {
        Log::SetConsole(false);
        if (store) PreferenceStore::SetActive(store);
        RegisterGameScenes();
        shots = testing_support::ShotsFolder(runName);
        PlatformOptions o;
        o.mode = PlatformMode::Offscreen;
        o.width = 960;
        o.height = 540;
        o.audio = false;
        if (!std::getenv("KP_E2E_NO_SHOTS")) screen = CreateSdlPlatform(o);
        if (screen && !screen->Ok()) screen.reset();
        h.LoadScene(SceneNames::kBoot);
    }
    ~PlayThrough() {
        screen.reset();
        Screen::Set(1920, 1080);
        // The game's templates are process-wide; the next test builds its own.
        SceneKit::gameManagerTemplate = {};
        SceneKit::soundManagerTemplate = {};
        SceneKit::achievementsManagerTemplate = {};
        PlayerCharacter::rig = {};
    }

    static std::string Scene() { return SceneManager::ActiveSceneName(); }
    static GameManager& gm() { return *GameManager::instance; }
    static bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    static ReferenceManager* refs() { return ReferenceManager::Main(); }

    // Waits for the scene, noting every scene passed on the way (the loading scene among them).
    bool WaitForScene(const std::string& name, float seconds = 10) {
        return h.RunUntil(
            [&] {
                if (scenesSeen.empty() || scenesSeen.back() != Scene()) scenesSeen.push_back(Scene());
                return Scene() == name;
            },
            seconds);
    }
    // Whether `after` was passed straight after `before`.
    bool Passed(const std::string& before, const std::string& after) const {
        for (size_t i = 0; i + 1 < scenesSeen.size(); ++i)
            if (scenesSeen[i] == before && scenesSeen[i + 1] == after) return true;
        return false;
    }
    bool WaitFor(const std::string& objectName, float seconds = 10) {
        return h.RunUntil([&] { return SceneObject::Find(objectName) != nullptr; }, seconds);
    }
    // Draws the current frame to NN-name.png; a build without drawing just skips it.
    void Shot(const std::string& name) {
        if (!screen) return;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++shotCount);
        std::string path = (shots / (prefix + name + ".png")).string();
        EXPECT_TRUE(screen->SaveScreenshot(path)) << path;
    }

    // Main menu, start, loading, the hub and its door to the town map.
    void ToTheMap() {
        ASSERT_TRUE(WaitForScene("MainMenu")) << Scene();
        // Past the transition star, which shrinks away as each scene opens.
        h.Advance(1);
        Shot("main-menu");
        ASSERT_TRUE(WaitFor("StartButton"));
        ASSERT_TRUE(h.Tap("StartButton"));
        ASSERT_TRUE(WaitForScene("PoliceStation")) << Scene();
        EXPECT_TRUE(Passed("MainMenu", "Loading") && Passed("Loading", "PoliceStation")) << "start did not go through the loading scene";
        h.Advance(2.5f);
        Shot("police-station");
        ASSERT_TRUE(h.RunUntil([] { return gm().playerHasControl; }, 10));
        ASSERT_TRUE(h.Tap("MapDoor"));
        ASSERT_TRUE(WaitForScene("MinigameSelection")) << Scene();
        EXPECT_TRUE(Passed("Loading", "MinigameSelection")) << "the door did not go through the loading scene";
        h.Advance(1);
        Shot("map");
    }

    // A game that has just reached this rank (its stars, no more) and seen the dress-up
    // tutorial: the map opens every minigame up to the rank's own.
    static void SeedRank(int rankId) {
        GameManager& g = gm();
        const Rank* rank = g.Ranks.at(static_cast<size_t>(rankId - 1));
        g.currentStars = rank->StarsToThisRank;
        g.currentRank = g.lastRank = rank;
        g.nextRank = rank->nextRank;
        g.firstTimeMinigameScreen = false;
    }

    // An activity's map icon, its popup and the star of this difficulty, then play through the
    // loading scene. The popup's rows for three, two and one levels number their stars from 1, 4
    // and 6; the star is always tapped, so a missing one fails rather than playing another level.
    void PlayFromMap(ActivityId id, int difficulty, const std::string& shotName) {
        const Activity& a = Activities::Get(id);
        const std::string scene = Activities::SceneToOpen(a);
        ASSERT_TRUE(h.RunUntil([] { return gm().playerHasControl; }, 10));
        ASSERT_TRUE(h.Tap("MapIcon" + std::to_string(a.slot)));
        h.Advance(0.5f);
        ASSERT_TRUE(Shown(refs()->LevelPopup)) << "the popup of " << a.title << " did not open";
        const int firstStar = a.difficulties == 3 ? 1 : a.difficulties == 2 ? 4 : 6;
        ASSERT_TRUE(h.Tap("TouchArea" + std::to_string(firstStar + difficulty - 1))) << a.title << " has no star " << difficulty;
        h.Advance(0.3f);
        Shot(shotName);
        ASSERT_TRUE(h.Tap("PlayBttn"));
        ASSERT_TRUE(WaitForScene(scene, 15)) << Scene();
        EXPECT_TRUE(Passed(SceneNames::kLoading, scene)) << "play did not go through the loading scene";
        EXPECT_EQ(gm().Slot(a.slot).difficulty, difficulty);
    }
    void PlaySweets(int difficulty, const std::string& shotName) { PlayFromMap(ActivityId::Sweets, difficulty, shotName); }

    // A first visit's tutorial plays to the shared popup, whose play button starts the level
    // without it.
    void PastTheTutorial(ActivityId id, const std::string& shotName, float seconds = 30) {
        const Activity& a = Activities::Get(id);
        ASSERT_TRUE(gm().Slot(a.slot).tutorial) << "the first visit is not the tutorial";
        h.Advance(3);
        Shot(shotName);
        ASSERT_TRUE(WaitFor("TutorialPlayButton", seconds)) << "no tutorial popup";
        h.Advance(0.5f);
        Shot(shotName + "-popup");
        ASSERT_TRUE(h.Tap("TutorialPlayButton"));
        ASSERT_TRUE(h.RunUntil([] { return SceneObject::Find("TutorialPlayButton") == nullptr && SceneObject::Find("Level"); }, 10));
        EXPECT_FALSE(gm().Slot(a.slot).tutorial);
        EXPECT_EQ(Scene(), Activities::SceneToOpen(a));
    }

    // Lets the clock run out (wound on to its last seconds if asked, and always after the retry, to
    // keep the run quick): the try-again screen, a retry with a fresh clock, the try-again screen
    // again and exit to the map. Nothing earned changes on the way.
    enum class FirstClock { RunsOut, WoundOn };
    void TimeOutRetryAndExit(ActivityId id, FirstClock first = FirstClock::RunsOut) {
        const Activity& a = Activities::Get(id);
        const std::string scene = Activities::SceneToOpen(a);
        const int stars = gm().currentStars, curMax = gm().Slot(a.slot).curMax;
        auto level = [] { return SceneObject::Find("Level")->GetComponent<LevelManager>(); };
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE("attempt " + std::to_string(attempt));
            ASSERT_TRUE(h.RunUntil([] { return SceneObject::Find("Level") != nullptr; }, 10));
            if (first == FirstClock::WoundOn || attempt == 2) {
                // Once the level has started its clock.
                h.Step(2);
                level()->currentTime = 2;
            }
            ASSERT_TRUE(h.RunUntil([] { return Shown(refs()->TryAgainScreen); }, level()->OverallTime + 15)) << Scene();
            EXPECT_FALSE(level()->completed);
            h.Advance(0.5f);
            Shot(attempt == 1 ? "try-again" : "try-again-second");
            EXPECT_EQ(gm().currentStars, stars) << "a time-out gave stars";
            EXPECT_EQ(gm().Slot(a.slot).curMax, curMax);
            if (attempt == 1) {
                ASSERT_TRUE(h.Tap("RetryButton"));
                ASSERT_TRUE(h.RunUntil([&] { return !Shown(refs()->TryAgainScreen) && SceneObject::Find("Level"); }, 10));
                ASSERT_EQ(Scene(), scene);
                h.Advance(1);
                Shot("retry");
                EXPECT_GT(level()->currentTime, level()->OverallTime - 5) << "the retry did not restart the clock";
            }
        }
        ASSERT_TRUE(h.Tap("ExitButton"));
        ASSERT_TRUE(WaitForScene(SceneNames::kMap, 15)) << Scene();
        h.Advance(1);
        Shot("map-after-exit");
        EXPECT_EQ(gm().currentStars, stars);
        EXPECT_EQ(gm().Slot(a.slot).curMax, curMax);
    }

    // From a map at the rank that opens the minigame: its tutorial on the first visit (what
    // `tutorial` does in it, if anything, then the shared popup's play), then a run won at each
    // difficulty, each counted on the way back to the map: the stars the difficulty gives, one
    // more win and the next difficulty open (every level done after the last).
    void WinEveryDifficulty(ActivityId id, const std::string& name, const std::function<void()>& tutorial,
                            const std::function<void(int)>& win) {
        const int slot = Activities::Get(id).slot;
        SeedRank(slot);
        ToTheMap();
        if (::testing::Test::HasFatalFailure()) return;
        for (int difficulty = 1; difficulty <= gm().Slot(slot).max; ++difficulty) {
            SCOPED_TRACE("difficulty " + std::to_string(difficulty));
            const int stars = gm().currentStars, wins = Wins();
            PlayFromMap(id, difficulty, name + "-popup-" + std::to_string(difficulty));
            if (::testing::Test::HasFatalFailure()) return;
            if (difficulty == 1) {
                if (tutorial) tutorial();
                if (::testing::Test::HasFatalFailure()) return;
                PastTheTutorial(id, name + "-tutorial");
                if (::testing::Test::HasFatalFailure()) return;
            }
            win(difficulty);
            if (::testing::Test::HasFatalFailure()) return;
            ContinueFromWellDone();
            if (::testing::Test::HasFatalFailure()) return;
            EXPECT_EQ(gm().currentStars, stars + difficulty);
            EXPECT_EQ(Wins(), wins + 1);
            EXPECT_EQ(gm().Slot(slot).curMax, difficulty + 1);
        }
    }
    static int Wins() { return gm().currentEasyWins + gm().currentMediumWins + gm().currentHardWins; }

    LevelManager_MatchSweets& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_MatchSweets>(); }
    MatchSweets_Manager* board() {
        SceneObject* o = SceneObject::Find("GameBoard");
        return o ? o->GetComponent<MatchSweets_Manager>() : nullptr;
    }

    // A fresh game meets the sweets tutorial first: it ends on the shuffle button.
    void ThroughTheTutorial() {
        if (!gm().Lvl1_tutorialMode) return;
        ASSERT_TRUE(h.RunUntil([&] { return level().ShuffleButton && level().ShuffleButton->interactable && gm().playerHasControl; }, 30));
        Shot("sweets-tutorial");
        ASSERT_TRUE(h.Tap("ShuffleButton"));
        h.Step(2);
        EXPECT_FALSE(gm().Lvl1_tutorialMode);
    }

    // Every sweet at rest in a row, and the child may play.
    bool BoardAtRest() {
        MatchSweets_Manager* b = board();
        if (!b || b->SelectionMode || !gm().playerHasControl) return false;
        return std::all_of(b->AllSweets.begin(), b->AllSweets.end(),
                           [](auto& s) { return s && s->isSettled && SweetRules::IsRow(s->ColumnPosition); });
    }

    // A chain of three touching sweets of one colour, holding as many unpopped objective sweets
    // as can be found; empty when the board has none.
    std::vector<MatchSweet*> FindChain() {
        std::vector<MatchSweet*> sweets;
        for (auto& s : board()->AllSweets)
            if (s && s->isSettled && !s->isMegaSweet && s->ColourIndex() >= 0) sweets.push_back(s.get());
        std::vector<MatchSweet*> wanted;
        for (auto& o : board()->Objectives)
            if (o && !o->isComplete && !o->isLocked && o->thisSweetOnBoard) wanted.push_back(o->thisSweetOnBoard.get());
        auto touching = [](MatchSweet* a, MatchSweet* b) {
            return a != b && a->ColourIndex() == b->ColourIndex() && (a->isNeighborOfSpecificSweet(*b) || a->isDiagonalOfSpecificSweet(*b));
        };
        // Objective sweets in the chain first; otherwise the chain nearest them, so that what
        // falls in around them brings new neighbours.
        auto score = [&](const std::vector<MatchSweet*>& chain) {
            float n = 0;
            for (auto* s : chain) {
                if (std::count(wanted.begin(), wanted.end(), s)) n += 100;
                float nearest = 100;
                for (auto* w : wanted)
                    nearest = std::min(nearest, std::abs(Where(s).x - Where(w).x) + 0.5f * std::abs(Where(s).y - Where(w).y));
                n -= nearest;
            }
            return n;
        };
        std::vector<MatchSweet*> best;
        float bestScore = -1e9f;
        for (auto* a : sweets)
            for (auto* b : sweets) {
                if (!touching(a, b)) continue;
                for (auto* c : sweets) {
                    if (c == a || !touching(b, c)) continue;
                    std::vector<MatchSweet*> chain{a, b, c};
                    if (float s = score(chain); s > bestScore) bestScore = s, best = chain;
                }
            }
        return best;
    }

    static Vector2 Where(MatchSweet* s) {
        Vector3 p = s->transform().Position();
        return {p.x, p.y};
    }
    // The finger on the first sweet, through the others, and off.
    void DragChain(const std::vector<MatchSweet*>& chain) {
        h.PressWorld(Where(chain[0]));
        h.Step();
        for (size_t i = 1; i < chain.size(); ++i) h.DragToWorld(Where(chain[i]), 0.1f);
        h.Step();
        h.ReleaseWorld(Where(chain.back()));
    }

    // Reads the board and pops chains, objective sweets first, until the level is won; shuffles
    // when no chain is left. Answers the number of chains dragged.
    int WinSweets() {
        int chains = 0;
        bool shotTaken = false;
        for (int round = 0; round < 200 && !level().completed; ++round) {
            if (!h.RunUntil([&] { return BoardAtRest() || level().completed; }, 8)) break;
            if (level().completed) break;
            std::vector<MatchSweet*> chain = FindChain();
            bool shuffleReady = level().ShuffleButton && level().ShuffleButton->interactable;
            // No objective sweet can be reached: a new deal is the quicker way, as a child finds.
            if (chain.empty() || (shuffleReady && !HoldsObjective(chain))) {
                h.RunUntil([&] { return level().ShuffleButton && level().ShuffleButton->interactable; }, 8);
                h.Tap("ShuffleButton");
                ++shuffles;
                continue;
            }
            if (!shotTaken) {
                h.PressWorld(Where(chain[0]));
                h.Step();
                h.DragToWorld(Where(chain[1]), 0.1f);
                Shot("sweets-dragging");
                h.DragToWorld(Where(chain[2]), 0.1f);
                h.Step();
                h.ReleaseWorld(Where(chain[2]));
                shotTaken = true;
            } else {
                DragChain(chain);
            }
            ++chains;
            h.Step();
        }
        return chains;
    }

    // The well-done screen after a win: past the first-win hint and rate-us prompt (as a child
    // taps them away), the stars and the rank bar, then continue back to the map.
    void ContinueFromWellDone() {
        ASSERT_TRUE(h.RunUntil([] { return Shown(refs()->WellDoneScreen); }, 15));
        h.Advance(0.3f);
        if (SceneObject::Find("MaskText") || SceneObject::Find("RateClose")) Shot("well-done-hint-and-rate-us");
        // The prompt lies on top of the hint: close it first, then tap the hint away.
        if (SceneObject::Find("RateClose")) {
            ASSERT_TRUE(h.Tap("RateClose"));
            EXPECT_EQ(SceneObject::Find("RateClose"), nullptr) << "the rate-us prompt did not close";
        }
        if (SceneObject::Find("MaskText")) {
            ASSERT_TRUE(h.Tap("MaskText"));
            EXPECT_EQ(SceneObject::Find("MaskText"), nullptr) << "the tap-continue hint did not go";
        }
        h.Step();
        Shot("well-done-stars");
        fillWhenShown = RankBarFill();
        ASSERT_TRUE(h.RunUntil([] { return SceneObject::Find("ContinueButton") != nullptr; }, 20));
        h.Advance(0.3f);
        Shot("well-done-continue");
        fillAtContinue = RankBarFill();
        starsShown = StarsShown();
        bannerShown = Shown(refs()->RankUpUI);
        ClosePromotion();
        ASSERT_TRUE(h.Tap("ContinueButton"));
        ASSERT_TRUE(WaitForScene("MinigameSelection", 15)) << Scene();
        h.Advance(1.5f);
        ClosePromotion();
    }
    // The fill of the well-done screen's rank bar, or -1.
    static float RankBarFill() {
        auto* ui = refs() && refs()->WellDoneScreen ? refs()->WellDoneScreen->GetComponent<UI_WellDoneScreen>() : nullptr;
        Image* fill = ui && ui->ProgressBar ? ui->ProgressBar->GetComponent<Image>() : nullptr;
        return fill ? fill->fillAmount() : -1;
    }
    static int StarsShown() {
        auto* ui = refs() && refs()->WellDoneScreen ? refs()->WellDoneScreen->GetComponent<UI_WellDoneScreen>() : nullptr;
        if (!ui) return 0;
        int n = 0;
        for (auto* s : {&ui->Star_1, &ui->Star_2, &ui->Star_3, &ui->DoubleStar1, &ui->DoubleStar2, &ui->DoubleStar3, &ui->TripleStar1,
                        &ui->TripleStar2, &ui->TripleStar3})
            n += Shown(*s) ? 1 : 0;
        return n;
    }
    // Closes a promotion popup if one is up over the screen.
    void ClosePromotion() {
        if (refs() && Shown(refs()->RankUp)) {
            Shot("rank-up");
            ++promotionsSeen;
            h.Tap("CloseButton");
            h.Advance(0.5f);
        }
    }

    bool HoldsObjective(const std::vector<MatchSweet*>& chain) {
        for (auto& o : board()->Objectives)
            if (o && !o->isComplete && !o->isLocked && std::count(chain.begin(), chain.end(), o->thisSweetOnBoard.get())) return true;
        return false;
    }

    Harness h;
    int shuffles = 0;
    float fillWhenShown = -1, fillAtContinue = -1;
    int starsShown = 0;
    int promotionsSeen = 0;    // promotion popups closed
    bool bannerShown = false;  // the well-done screen's new-rank banner at continue
    std::filesystem::path shots;
    std::vector<std::string> scenesSeen;

private:
    std::unique_ptr<Platform> screen;
    int shotCount = 0;
};
