/*
 * Boots the small core game and checks the progress singleton: what it saves and loads, how stars
 * turn into ranks, and how both reach the star counter and the rank icon. Values put in the
 * preference store before the first frame are what the singleton loads when it starts; values set
 * on it afterwards stay in memory until a save. Ranks change in the frame update and not where
 * stars are added, so a test has to step a frame before it looks at a rank. Where a saved value
 * must be told from one still in memory, the test destroys the singleton or fills its fields anew
 * before loading.
 */
#include <gtest/gtest.h>

#include "core/start_order.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "tests/core/core_fixture.h"
#include "tests/core/sound_log.h"

TEST(GameManager, FirstStartLoadsNothingThenTheNextStartReadsTheFirstSave) {
    CoreFixture f;
    ScopedLogCapture log;
    f.Boot();
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(f.gm().sceneObject().name(), "GameManager");
    EXPECT_FALSE(log->Contains("Loading"));
    // The first rank is already the target before any star is earned, which is what lets the 15
    // stars below reach it in one frame.
    EXPECT_EQ(f.gm().nextRank, f.rank(1));
    EXPECT_TRUE(f.gm().Lvl1_tutorialMode);
    EXPECT_EQ(f.gm().Lvl5_MaxDifficulty, 2);
    EXPECT_EQ(f.gm().Lvl9_MaxDifficulty, 1);
    EXPECT_TRUE(f.gm().isFirstTimeMinigameOpened);

    // These values differ from the ones the singleton is created with, so a second start that
    // loaded nothing would fail the checks further down.
    f.gm().currentStars = 15;
    f.gm().Lvl3_curMaxDifficulty = 3;
    f.gm().Lvl1_tutorialMode = false;
    f.gm().hatSkinName = "Helmet";
    f.gm().currentHardWins = 2;
    f.gm().AchievementSpecifics.Minigame4 = true;
    f.h.Step();  // 15 stars: the first rank
    EXPECT_EQ(f.gm().currentRank, f.rank(1));
    // Saved after the frame, because currentRank is still null until the update has seen the 15
    // stars.
    f.gm().SaveAll();
    // One SaveAll counts as one save however many keys it writes, and the rank-up in the frame
    // before it saved nothing by itself.
    EXPECT_EQ(f.h.prefs().saveCount, 1);
    // The exact strings matter: a renamed key would leave progress already on a device unread.
    // Numbered series are sampled at both ends, 1 and 11 for the levels, 1 and 10 for the minigame
    // flags.
    for (const char* key : {"Current Stars",
                            "Current Rank",
                            "Lvl_1 - Difficulty",
                            "Lvl_11 - Difficulty",
                            "ClothingName",
                            "ClothingID",
                            "didChangeRankLastGame",
                            "MatchHighScore",
                            "lvl1Tut",
                            "lvl11Tut",
                            "firstTimeTut",
                            "achievementAlert",
                            "DrivingTestCrashCount",
                            "EasyCompletes",
                            "MediumCompletes",
                            "HardCompletes",
                            "MatchSweets_HardCompletes",
                            "MegaSweetsUsed",
                            "DrivingTestSpeedStarCount",
                            "Minigame1",
                            "Minigame10",
                            "curSuit",
                            "currentEasyWins",
                            "currentMediumWins",
                            "currentHardWins",
                            "hasRated",
                            "ShownRateMeMinigame",
                            "ShownRateMeCustomise"})
        EXPECT_TRUE(f.h.prefs().HasKey(key)) << key;
    // The rank is stored as its number in the list counted from one, not as stars or as a name.
    EXPECT_EQ(f.h.prefs().GetInt("Current Rank"), 1);

    // The next start: a fresh progress singleton from the template loads what was saved.
    Destroy(f.gm().sceneObject());
    // The destroyed object goes away during this frame. The instance has to be null before the
    // next scene, or the checks could read values still in memory.
    f.h.Step();
    ASSERT_EQ(GameManager::instance, nullptr);
    f.NewScene();
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_TRUE(log->Contains("Loading"));
    EXPECT_EQ(f.gm().currentStars, 15);
    EXPECT_EQ(f.gm().Lvl3_curMaxDifficulty, 3);
    EXPECT_FALSE(f.gm().Lvl1_tutorialMode);
    // This flag was never changed, so it shows that the tutorial flag of level 1 did not spill
    // into its neighbour.
    EXPECT_TRUE(f.gm().Lvl2_tutorialMode);
    EXPECT_EQ(f.gm().hatSkinName, "Helmet");
    EXPECT_EQ(f.gm().currentHardWins, 2);
    EXPECT_TRUE(f.gm().AchievementSpecifics.Minigame4);
    EXPECT_EQ(f.gm().currentRank, f.rank(1));
    EXPECT_EQ(f.gm().nextRank, f.rank(2));
    // The new scene must point at the new singleton, not at the destroyed one.
    EXPECT_EQ(ReferenceManager::Main()->gameManagerObject.get(), &f.gm().sceneObject());
}

TEST(GameManager, LoadingTheStoredRank) {
    CoreFixture f;
    f.Boot();
    GameManager& gm = f.gm();
    struct Case {
        int stored;
        const Rank *last, *current, *next;
    };
    // The sentinel marks a pointer the load did not touch: stored 9 leaves all three at it, stored
    // 1 only lastRank.
    const Rank* sentinel = f.rank(3);
    // Rank 1 keeps the earlier lastRank; the final rank leaves nothing to reach; a rank outside
    // the list changes nothing.
    for (auto c : {Case{1, sentinel, f.rank(1), f.rank(2)}, Case{3, f.rank(2), f.rank(3), f.rank(4)},
                   Case{4, f.rank(3), f.rank(4), nullptr}, Case{9, sentinel, sentinel, sentinel}}) {
        // Set again for each case, since a load may leave a pointer alone and the case before
        // would show through.
        gm.lastRank = gm.currentRank = gm.nextRank = sentinel;
        // Zero stars beside rank 3 or 4 show that LoadAll trusts the stored rank number and does
        // not work the rank out from the stars. No frame runs here, so the update's own rank check
        // has no part in it.
        f.h.prefs().SetInt("Current Stars", 0);
        f.h.prefs().SetInt("Current Rank", c.stored);
        gm.LoadAll();
        EXPECT_EQ(gm.lastRank, c.last) << c.stored;
        EXPECT_EQ(gm.currentRank, c.current) << c.stored;
        EXPECT_EQ(gm.nextRank, c.next) << c.stored;
    }
}

// The store is filled before Boot so that the first load finds it. With nextRank null, three
// frames must pass without a rank-up or an event, even at 200 stars.
TEST(GameManager, AFinalRankLoadedFromTheStoreStaysFinal) {
    CoreFixture f;
    f.h.prefs().SetInt("Current Stars", 200);
    f.h.prefs().SetInt("Current Rank", 4);
    f.Boot();
    f.h.Step(3);
    EXPECT_EQ(f.gm().currentRank, f.rank(4));
    EXPECT_EQ(f.gm().nextRank, nullptr);
    EXPECT_EQ(f.h.analytics().CountEvents("Rank"), 0);
}

// Each frame raises at most one rank: 25 stars reach the first rank in one frame and the second in
// the next, and the third frame finds the rank after that still out of reach.
TEST(GameManager, StarsPassingTwoThresholdsRankUpOnConsecutiveFrames) {
    CoreFixture f;
    f.Boot();
    f.gm().AddStars(25);
    EXPECT_EQ(f.gm().currentRank, nullptr);  // AddStars itself checks nothing
    f.h.Step();
    EXPECT_EQ(f.gm().currentRank, f.rank(1));
    f.h.Step();
    EXPECT_EQ(f.gm().currentRank, f.rank(2));
    EXPECT_EQ(f.gm().lastRank, f.rank(1));
    f.h.Step();
    EXPECT_EQ(f.gm().currentRank, f.rank(2));
    EXPECT_EQ(f.gm().nextRank, f.rank(3));
    EXPECT_EQ(f.h.analytics().Count("Rank", "RankedUp", "Patrolman"), 1);
    EXPECT_EQ(f.h.analytics().Count("Rank", "RankedUp", "Constable"), 1);
    EXPECT_EQ(SoundLog::CountOn("EffectsAudio", "RankUp"), 0);  // the fanfare waits a second
    // Each rank-up starts its own wait and the two overlap, so 1.1 s is enough for both fanfares.
    f.h.Advance(1.1f);
    EXPECT_EQ(SoundLog::CountOn("EffectsAudio", "RankUp"), 2);
}

// The comparison is strict: 50 against 50 changes nothing, 70 raises the score and the flag. A
// lower score does not take the flag down, so it does not tell how the latest call went.
TEST(GameManager, HighScoreOnlyRisesOnAGreaterScore) {
    CoreFixture f;
    f.Boot();
    GameManager& gm = f.gm();
    gm.MatchSweetsHighScore = 50;
    gm.AssignMatchHighScore(50);
    EXPECT_EQ(gm.MatchSweetsHighScore, 50);
    EXPECT_FALSE(gm.beatHighScore);
    gm.AssignMatchHighScore(70);
    EXPECT_EQ(gm.MatchSweetsHighScore, 70);
    EXPECT_TRUE(gm.beatHighScore);
    gm.AssignMatchHighScore(10);  // lower: the flag stays as it was
    EXPECT_EQ(gm.MatchSweetsHighScore, 70);
    EXPECT_TRUE(gm.beatHighScore);
}

TEST(GameManager, SetDefaultsAfterClearPlayerPrefsKeepsTheFlagsInMemory) {
    CoreFixture f;
    f.Boot();
    GameManager& gm = f.gm();
    gm.currentStars = 30;
    // Two frames, one for each rank that 30 stars reach, so that both currentRank and lastRank are
    // set and their reset can be seen.
    f.h.Step(2);
    gm.Lvl2_tutorialMode = false;
    gm.Lvl4_curMaxDifficulty = 3;
    gm.Lvl4_Difficulty = 2;
    gm.currentEasyWins = 4;
    gm.SaveAll();
    ScopedLogCapture log;
    // Empties the store, then puts defaults in memory only: the key count stays 0. Stars, ranks
    // and difficulties go back, while tutorial flags and win counters keep their values.
    f.refs->ClearPlayerPrefs();
    EXPECT_TRUE(log->Contains("Defaults Loading"));
    EXPECT_EQ(f.h.prefs().KeyCount(), 0);
    EXPECT_EQ(gm.currentStars, 0);
    EXPECT_EQ(gm.currentRank, nullptr);
    EXPECT_EQ(gm.lastRank, nullptr);
    EXPECT_EQ(gm.nextRank, f.rank(1));
    EXPECT_EQ(gm.Lvl4_curMaxDifficulty, 1);
    EXPECT_EQ(gm.Lvl4_Difficulty, 1);
    EXPECT_FALSE(gm.Lvl2_tutorialMode);
    EXPECT_TRUE(gm.Lvl3_tutorialMode);
    EXPECT_EQ(gm.currentEasyWins, 4);
}

TEST(GameManager, SavingWithoutARankKeepsTheStoredRank) {
    CoreFixture f;
    f.Boot();
    // Written after Boot, so the singleton never loads it and its own rank is still null. SaveAll
    // then has no number to write and must not put an empty one over the 3.
    f.h.prefs().SetInt("Current Rank", 3);
    f.gm().SaveAll();
    EXPECT_EQ(f.h.prefs().GetInt("Current Rank"), 3);
}

TEST(GameManager, PauseAndQuitSave) {
    CoreFixture f;
    f.Boot();
    ScopedLogCapture log;
    f.gm().currentStars = 3;
    f.h.world().NotifyPause(true);
    f.h.Step();
    EXPECT_EQ(log->Count("Saving"), 1);
    EXPECT_EQ(f.h.prefs().GetInt("Current Stars"), 3);
    EXPECT_GE(f.h.prefs().saveCount, 1);
    f.h.world().NotifyPause(false);
    f.h.Step();
    EXPECT_EQ(log->Count("Saving"), 1);  // resuming does nothing
    f.gm().currentStars = 4;
    // No frame follows a quit, so the save has to be finished inside the notification itself. The
    // pause above is given a frame.
    f.h.world().NotifyQuit();
    EXPECT_EQ(log->Count("Saving"), 2);
    EXPECT_EQ(f.h.prefs().GetInt("Current Stars"), 4);
    EXPECT_EQ(f.h.analytics().Count("Game", "Closed", ""), 1);
}

// Placed in a scene, the singleton exists a frame before it starts and loads; until then it holds
// creation values, not the child's progress: a pause or quit then must not write those over it.
TEST(GameManager, PauseOrQuitBeforeItStartsKeepsTheStoredProgress) {
    for (bool quit : {false, true}) {
        CoreFixture f;
        f.h.prefs().SetInt("Current Stars", 15);
        f.h.prefs().SetInt("Lvl_3 - Difficulty", 3);
        // Put together by hand instead of with Boot, to stop in the gap where the singleton exists
        // but no frame has started it. The assertion on IsStarted guards that gap.
        f.MakeSoundManager();
        f.MakeAchievementsManager();
        Instantiate(SceneKit::gameManagerTemplate).SetName("GameManager");
        ASSERT_NE(GameManager::instance, nullptr) << quit;
        ASSERT_FALSE(f.gm().IsStarted()) << quit;
        if (quit) {
            f.h.world().NotifyQuit();
        } else {
            f.h.world().NotifyPause(true);
            // After a pause the game goes on: this frame starts the singleton, which must still
            // find and load the stored 15 and 3.
            f.h.Step();
            EXPECT_EQ(f.gm().currentStars, 15);
            EXPECT_EQ(f.gm().Lvl3_curMaxDifficulty, 3);
        }
        EXPECT_EQ(f.h.prefs().GetInt("Current Stars"), 15) << quit;
        EXPECT_EQ(f.h.prefs().GetInt("Lvl_3 - Difficulty"), 3) << quit;
    }
}

TEST(GameManager, StarCounterAndRankIcon) {
    CoreFixture f;
    f.Boot();
    // Objects with these names are enough: the next frame fills both without being handed a
    // reference.
    SceneObject& stars = SceneObject::Create("StarsAmount");
    SceneObject& icon = SceneObject::Create("RankIcon");
    auto defaultIcon = std::make_shared<Sprite>();
    f.gm().defaultRankSprite = defaultIcon;
    f.h.Step();
    EXPECT_EQ(Widgets::GetText(&stars), "0000");
    EXPECT_EQ(Widgets::GetSprite(&icon), defaultIcon);
    struct Case {
        int stars;
        const char* shown;
    };
    // Padded with zeros to four digits, and a longer number is shown whole. The direct call needs
    // no frame, so these star counts raise no rank.
    for (auto c : {Case{7, "0007"}, Case{12, "0012"}, Case{12345, "12345"}}) {
        f.gm().currentStars = c.stars;
        f.gm().AssignStarsToUI();
        EXPECT_EQ(Widgets::GetText(&stars), c.shown);
    }
    f.gm().currentStars = 10;
    // Two frames leave room for the rank to be reached in one and the icon to follow in the next.
    f.h.Step();
    f.h.Step();
    EXPECT_EQ(Widgets::GetSprite(&icon), f.rank(1)->RankIcon);
}

TEST(GameManager, TheNewestInstanceWins) {
    CoreFixture f;
    f.Boot();
    GameManager* first = GameManager::instance;
    SceneObject& second = SceneObject::Create("GameManager 2");
    // Adding the component takes over the instance at once; the older object is gone after the
    // next frame. The different object name lets Find tell which one is left.
    auto& gm2 = second.AddComponent<GameManager>();
    EXPECT_EQ(GameManager::instance, &gm2);
    f.h.Step();
    EXPECT_EQ(SceneObject::Find("GameManager"), nullptr);
    (void)first;
    EXPECT_TRUE(second.IsPersistent());
}

// A damaged or hand-edited store: every number comes back as one the game can use, and says so.
TEST(GameManager, StoredValuesOutsideTheirRangeAreBroughtBackAndLogged) {
    struct Case {
        const char* key;
        int stored;
        int GameManager::*field;
        int expected;
    };
    // A level's upper limit is its number of difficulties plus one, which means all done: three
    // give 4, two give 3. The star limit leaves room to add more without overflowing an int.
    const Case cases[] = {
        {"Current Stars", -5, &GameManager::currentStars, 0},
        {"Current Stars", 2147483647, &GameManager::currentStars, 1'000'000'000},
        {"Lvl_1 - Difficulty", -3, &GameManager::Lvl1_curMaxDifficulty, 1},
        {"Lvl_1 - Difficulty", 0, &GameManager::Lvl1_curMaxDifficulty, 1},
        {"Lvl_1 - Difficulty", 99, &GameManager::Lvl1_curMaxDifficulty, 4},  // three levels, all done
        {"Lvl_5 - Difficulty", 7, &GameManager::Lvl5_curMaxDifficulty, 3},   // two levels
        {"currentEasyWins", -1, &GameManager::currentEasyWins, 0},
        {"MatchHighScore", -100, &GameManager::MatchSweetsHighScore, 0},
        {"curSuit", -2, &GameManager::curSuitForCustomisation, 0},
    };
    for (const auto& c : cases) {
        CoreFixture f;
        // The star cases replace this 3 with their own value; the others keep it, so the store
        // still holds a star count beside the damaged key.
        f.h.prefs().SetInt("Current Stars", 3);
        f.h.prefs().SetInt(c.key, c.stored);
        ScopedLogCapture log;
        f.Boot();
        EXPECT_EQ(f.gm().*c.field, c.expected) << c.key << " = " << c.stored;
        // The comma closes the number, so a stored 7 could not match a message about 70.
        EXPECT_EQ(log->Count("the stored \"" + std::string(c.key) + "\" is " + std::to_string(c.stored) + ","), 1) << c.key;
        EXPECT_TRUE(log->Contains("the stored \"" + std::string(c.key) + "\"", LogLevel::Error)) << c.key;
    }
    // In range stays as stored, with nothing said.
    CoreFixture f;
    f.h.prefs().SetInt("Current Stars", 12);
    // 4 is the limit itself, so the range includes its upper end.
    f.h.prefs().SetInt("Lvl_1 - Difficulty", 4);
    f.Boot();
    EXPECT_EQ(f.gm().currentStars, 12);
    EXPECT_EQ(f.gm().Lvl1_curMaxDifficulty, 4);
}

// A level scene opened first (the command line's --scene, a test) reads the saved slots before
// its controller starts: a finished tutorial does not play again.
TEST(GameManager, TheFirstSceneLoadsTheSaveBeforeItsControllerStarts) {
    CoreFixture f;
    f.h.prefs().SetInt("Current Stars", 3);
    f.h.prefs().SetInt("lvl4Tut", 0);
    bool tutorialSeen = true;
    // Starts in a controller's place in the start order and notes what the slot holds at that
    // moment. The flag it writes begins as true, so false proves that Start ran.
    struct ReadsTheSlot : Component {
        bool* seen = nullptr;
        int ExecutionOrder() const override { return StartOrder::kController; }
        void Start() override { *seen = GameManager::instance && GameManager::instance->Lvl4_tutorialMode; }
    };
    SceneKit::MainCamera();
    SceneObject::Create("Level").AddComponent<ReadsTheSlot>().seen = &tutorialSeen;
    // There is no Boot: this single frame has to load the save first and start the controller
    // after it.
    f.h.Step();
    EXPECT_FALSE(tutorialSeen);
    EXPECT_EQ(f.gm().currentStars, 3);
}
