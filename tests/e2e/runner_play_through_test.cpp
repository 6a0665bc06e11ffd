// The chase from the map, as a child plays it: the tutorial, then a win at each difficulty the
// map offers, jumping and dashing when the course ahead (read from the scene) needs it and
// jumping for stars, with ten stars or more for the double reward; then a crash on purpose, the
// try-again screen, retry, and exit to the map.
#include <cstdio>
#include <string>

#include "core/activities.h"
#include "core/level_screens.h"
#include "engine/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "minigames/runner/level_manager_runner.h"
#include "minigames/runner/runner_character.h"
#include "minigames/runner/runner_player.h"
#include "minigames/runner/runner_themes.h"
#include "tests/e2e/play_through.h"

namespace {
const std::string kChase = Activities::Get(ActivityId::Runner).scene;

// Reads the course ahead of the officer each frame and presses jump or dash as it needs.
struct ChaseBot {
    explicit ChaseBot(PlayThrough& play) : p(play) {}
    PlayThrough& p;
    int jumps = 0, dashes = 0, obstaclesMet = 0;  // over the whole play-through
    Ref<SceneObject> lastObstacle;

    LevelManager_Runner* level() { return LevelManager_Runner::Find(); }
    Runner_Player* officer() {
        LevelManager_Runner* l = level();
        return l && l->character ? l->character->GetComponent<Runner_Player>() : nullptr;
    }

    // A press of one of the controls, as a finger taps it.
    bool Press(const char* button) {
        // Gone in the last second and a half, as for the child.
        if (!SceneObject::Find(button) || !p.h.Press(button)) return false;
        p.h.Release();
        return true;
    }

    // The hole in the floor that begins soonest ahead of the officer's back edge: [from, to).
    static bool NextGap(float from, float& start, float& end) {
        const uint32_t ground = Layers::GetMask({"Ground"});
        auto solid = [&](float x) {
            return static_cast<bool>(Physics2D::Raycast({x, RunnerThemes::kFloorTop + 0.3f}, {0, -1}, 0.6f, ground));
        };
        for (float x = from; x < from + 14; x += 0.1f)
            if (!solid(x)) {
                start = x;
                for (end = x; end < x + 8 && !solid(end); end += 0.1f) {}
                return true;
            }
        return false;
    }

    // One frame of play; `crash` lets the course have its way.
    void Frame(bool crash) {
        Runner_Player* me = officer();
        LevelManager_Runner* l = level();
        if (!me || !l || me->isDead || me->isDashing || l->isFinished || crash) return;
        const float s = l->GameSpeed;
        if (s <= 0.5f) return;
        const float back = RunnerThemes::kOfficerX - 0.5f, front = RunnerThemes::kOfficerX + 0.5f;
        const float v = me->jumpForce, g = 9.81f * me->GetComponent<Rigidbody2D>()->gravityScale();
        const bool grounded = !me->Check_isInAir();

        // The nearest obstacle not yet behind the officer.
        Collider2D* next = nullptr;
        for (SceneObject* o : SceneObject::FindAllWithTag("KillCollider")) {
            auto* box = o->GetComponent<BoxCollider2D>();
            if (!box || o->name() == "Pit" || !box->IsLive()) continue;
            Rect b = box->bounds();
            if (b.x + b.width < back) continue;
            if (!next || b.x < next->bounds().x) next = box;
        }
        float gapStart = 0, gapEnd = 0;
        const bool gap = NextGap(back, gapStart, gapEnd);

        if (grounded && next) {
            const Rect b = next->bounds();
            const float top = b.y + b.height - RunnerThemes::kFloorTop;
            // Clear of the top from t1 to t2 after the jump: take off so the front edge meets it at t1.
            const float t1 = (v - std::sqrt(std::max(0.0f, v * v - 2 * g * (top + 0.15f)))) / g;
            const float meet = (b.x - front) / s;
            // The big once-a-run obstacle (and some others) is dashed through instead, when the dash is ready.
            const bool dashIt = me->canDash && (b.width > 1.6f || obstaclesMet % 3 == 2);
            if (dashIt && meet < 0.12f && Press("DashButton")) {
                ++dashes;
                Count(next);
                return;
            }
            if (!dashIt && meet <= t1 + 0.04f && Press("JumpButton")) {
                ++jumps;
                Count(next);
                return;
            }
        }
        if (grounded && gap && gapStart - front < s * 0.1f && gapStart > back - 0.1f) {
            if (Press("JumpButton")) ++jumps;
            return;
        }
        // Coming down over a hole: the air jump, or failing that the dash, carries the officer on.
        auto* body = me->GetComponent<Rigidbody2D>();
        if (!grounded && body->velocity().y < 0 && gap && gapStart < front && gapEnd > back) {
            const float height = me->transform().Position().y - RunnerCharacter::kFeet - RunnerThemes::kFloorTop;
            const float landIn = std::sqrt(std::max(0.0f, 2 * height / g));
            if ((gapEnd - back) / s > landIn - 0.02f) {
                if (me->canJump && Press("JumpButton")) ++jumps;
                else if (me->canDash && Press("DashButton")) ++dashes;
                return;
            }
        }
        // Nothing in the way for a while: jump for a high star as it comes.
        if (grounded && (!next || (next->bounds().x - front) / s > 1.3f) && (!gap || (gapStart - front) / s > 1.3f)) {
            for (SceneObject* star : SceneObject::FindAllWithTag("2xBonus")) {
                auto* c = star->GetComponent<Collider2D>();
                if (!c || !c->IsLive()) continue;
                const Rect b = c->bounds();
                if (b.y - RunnerThemes::kFloorTop < 2.5f) continue;
                const float reach = (b.x - front) / s;
                if (reach > 0.2f && reach < 0.26f && Press("JumpButton")) {
                    ++jumps;
                    return;
                }
            }
        }
    }
    void Count(Collider2D* obstacle) {
        if (lastObstacle == &obstacle->sceneObject()) return;
        lastObstacle = obstacle->sceneObject();
        ++obstaclesMet;
    }

    // Plays until the run is won or the officer is down.
    void Run(bool crash = false) {
        bool caughtShot = false;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            LevelManager_Runner* l = level();
            if (!l || l->completed) return;
            Runner_Player* me = officer();
            if (me && me->isDead) return;
            Frame(crash);
            p.h.Step();
            if (frame == 60 * 8) p.Shot("chase-running");
            // The robber down at the officer's feet as the course comes to a stop.
            if (!caughtShot && l->isFinished) {
                p.h.Advance(0.8f);
                p.Shot("chase-caught");
                caughtShot = true;
            }
        }
    }
};

// The chase's icon, its popup with `difficulty` open and chosen, then play.
void PlayChase(PlayThrough& p, int difficulty) {
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("MapIcon11"));
    p.h.Advance(0.5f);
    ASSERT_TRUE(PlayThrough::Shown(PlayThrough::refs()->LevelPopup)) << "the chase popup did not open";
    // The highest level open is chosen already.
    EXPECT_EQ(PlayThrough::gm().Lvl11_Difficulty, difficulty);
    ASSERT_TRUE(p.h.Tap("TouchArea" + std::to_string(difficulty)));
    p.h.Advance(0.3f);
    p.Shot("chase-popup-" + std::to_string(difficulty));
    ASSERT_TRUE(p.h.Tap("PlayBttn"));
    ASSERT_TRUE(p.WaitForScene(kChase, 15)) << PlayThrough::Scene();
    EXPECT_TRUE(p.Passed("Loading", kChase)) << "play did not go through the loading scene";
}
}  // namespace

TEST(PlayThroughChase, TheTutorialThenAWinAtEveryLevelThenACrashRetryAndExit) {
    PlayThrough p("chase");
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    // A child who has reached the top rank, which opens the chase on the map.
    GameManager& gm = PlayThrough::gm();
    gm.currentRank = gm.Ranks.back();
    gm.nextRank = nullptr;
    gm.currentStars = gm.currentRank->StarsToThisRank;
    p.ToTheMap();
    if (HasFatalFailure()) return;
    ChaseBot bot{p};

    PlayChase(p, 1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(gm.Lvl11_tutorialMode) << "a first chase starts with its tutorial";
    ASSERT_TRUE(p.h.RunUntil([&] { return bot.level() && PlayThrough::Shown(bot.level()->TutText2); }, 10));
    p.h.Advance(2.1f);
    p.Shot("chase-tutorial-dash");
    ASSERT_TRUE(p.h.RunUntil([&] { return PlayThrough::Shown(bot.level()->TutorialPopup); }, 10));
    p.Shot("chase-tutorial-popup");
    ASSERT_TRUE(p.h.Tap("TutorialPlayButton"));
    ASSERT_TRUE(p.h.RunUntil([&] { return bot.level() && bot.level()->useTimer; }, 10));
    EXPECT_FALSE(gm.Lvl11_tutorialMode);

    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        if (difficulty > 1) {
            PlayChase(p, difficulty);
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(p.h.RunUntil([&] { return bot.level() && bot.level()->IsStarted() && bot.officer(); }, 10));
        EXPECT_EQ(bot.level()->Difficulty, difficulty);
        EXPECT_EQ(bot.level()->OverallTime, difficulty == 1 ? 30 : difficulty == 2 ? 40 : 45);
        const int starsBefore = gm.currentStars;
        const int winsBefore = gm.currentEasyWins + gm.currentMediumWins + gm.currentHardWins;
        bot.Run();
        Runner_Player* officer = bot.officer();
        ASSERT_NE(officer, nullptr);
        ASSERT_FALSE(officer->isDead) << "crashed after " << bot.jumps << " jumps and " << bot.dashes << " dashes";
        const int collected = officer->starsCollected;
        std::printf("chase %d: %d stars, %d jumps, %d dashes\n", difficulty, collected, bot.jumps, bot.dashes);
        EXPECT_GE(collected, 10);
        ASSERT_TRUE(bot.level()->completed);
        EXPECT_TRUE(bot.level()->isDoubleStars);
        EXPECT_GE(bot.dashes, 1) << "no dash in a whole chase";
        ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::Shown(PlayThrough::refs()->WellDoneScreen); }, 10));
        auto* screen = PlayThrough::refs()->WellDoneScreen->GetComponent<UI_WellDoneScreen>();
        ASSERT_TRUE(p.h.RunUntil([&] { return PlayThrough::Shown(screen->DoubleStar1); }, 10)) << "no double stars shown";
        p.Shot("chase-well-done-" + std::to_string(difficulty));
        EXPECT_FALSE(PlayThrough::Shown(screen->Star_1)) << "plain stars beside the double ones";
        p.ContinueFromWellDone();
        if (HasFatalFailure()) return;
        // Three stars, doubled; the next level open; one more win counted.
        EXPECT_EQ(gm.currentStars, starsBefore + 6);
        EXPECT_EQ(gm.Lvl11_curMaxDifficulty, difficulty + 1);
        EXPECT_EQ(gm.currentEasyWins + gm.currentMediumWins + gm.currentHardWins, winsBefore + 1);
        EXPECT_TRUE(gm.AchievementSpecifics.Minigame10) << "the chase's completion mark";
    }

    // A crash on purpose: the try-again screen, retry (another crash), then exit to the map.
    const int stars = gm.currentStars;
    PlayChase(p, 3);
    if (HasFatalFailure()) return;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ASSERT_TRUE(p.h.RunUntil([&] { return bot.level() && bot.level()->IsStarted() && bot.officer(); }, 10));
        bot.Run(/*crash*/ true);
        ASSERT_TRUE(bot.officer() && bot.officer()->isDead);
        p.h.Advance(0.2f);
        p.Shot("chase-crash-" + std::to_string(attempt));
        ASSERT_TRUE(p.h.RunUntil([&] { return PlayThrough::Shown(PlayThrough::refs()->TryAgainScreen); }, 5));
        p.h.Advance(0.5f);
        p.Shot("chase-try-again-" + std::to_string(attempt));
        EXPECT_FALSE(bot.level()->completed);
        ASSERT_TRUE(p.h.Tap(attempt == 1 ? "RetryButton" : "ExitButton"));
        if (attempt == 1) {
            ASSERT_TRUE(p.h.RunUntil([&] { return bot.level() && !bot.officer()->isDead && bot.level()->useTimer; }, 10));
        }
    }
    ASSERT_TRUE(p.WaitForScene("MinigameSelection", 15)) << PlayThrough::Scene();
    p.h.Advance(1);
    p.Shot("map-after-chase");
    EXPECT_EQ(gm.currentStars, stars) << "a crash costs nothing";
    EXPECT_EQ(gm.Lvl11_curMaxDifficulty, 4);
}
