#pragma once
// The persistent progress singleton: stars, rank, the difficulty reached in each minigame slot,
// tutorials still due, the outfit, win and achievement counters and one-time flags. It outlives
// scene changes, loads when the game starts and saves on every pass through the loading scene,
// on pause and on quit. The newest instance wins.
#include <string>
#include <vector>

#include "core/achievement_variables.h"
#include "core/activities.h"
#include "core/rank.h"
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"

class SceneObject;

// One minigame slot's four fields, as minigame code reads and writes them:
// `gm.Slot(1).curMax += 1` for Lvl1_curMaxDifficulty.
struct SlotFields {
    int& difficulty;  // LvlN_Difficulty: the difficulty the next run plays, 1 to 3
    int& curMax;      // LvlN_curMaxDifficulty: the highest unlocked; max + 1 once every level is done
    int& max;         // LvlN_MaxDifficulty: how many difficulties the slot has
    bool& tutorial;   // LvlN_tutorialMode: the next run plays the tutorial
};

class GameManager : public Component {
public:
    static InstanceRef<GameManager> instance;

    // Minigame slots 1 to 11: the difficulty of the next run, the highest unlocked, the number
    // of levels (from the activity table, on creation), and whether the next run plays the
    // tutorial.
    int Lvl1_Difficulty = 1, Lvl1_curMaxDifficulty = 1, Lvl1_MaxDifficulty = 0;
    int Lvl2_Difficulty = 1, Lvl2_curMaxDifficulty = 1, Lvl2_MaxDifficulty = 0;
    int Lvl3_Difficulty = 1, Lvl3_curMaxDifficulty = 1, Lvl3_MaxDifficulty = 0;
    int Lvl4_Difficulty = 1, Lvl4_curMaxDifficulty = 1, Lvl4_MaxDifficulty = 0;
    int Lvl5_Difficulty = 1, Lvl5_curMaxDifficulty = 1, Lvl5_MaxDifficulty = 0;
    int Lvl6_Difficulty = 1, Lvl6_curMaxDifficulty = 1, Lvl6_MaxDifficulty = 0;
    int Lvl7_Difficulty = 1, Lvl7_curMaxDifficulty = 1, Lvl7_MaxDifficulty = 0;
    int Lvl8_Difficulty = 1, Lvl8_curMaxDifficulty = 1, Lvl8_MaxDifficulty = 0;
    int Lvl9_Difficulty = 1, Lvl9_curMaxDifficulty = 1, Lvl9_MaxDifficulty = 0;
    int Lvl10_Difficulty = 1, Lvl10_curMaxDifficulty = 1, Lvl10_MaxDifficulty = 0;
    int Lvl11_Difficulty = 1, Lvl11_curMaxDifficulty = 1, Lvl11_MaxDifficulty = 0;
    bool Lvl1_tutorialMode = false;
    bool Lvl2_tutorialMode = false;
    bool Lvl3_tutorialMode = false;
    bool Lvl4_tutorialMode = false;
    bool Lvl5_tutorialMode = false;
    bool Lvl6_tutorialMode = false;
    bool Lvl7_tutorialMode = false;
    bool Lvl8_tutorialMode = false;
    bool Lvl9_tutorialMode = false;
    bool Lvl10_tutorialMode = false;
    bool Lvl11_tutorialMode = false;

    bool customisationTutorial = false;
    bool carWashTutorial = false;
    bool ShowDifficultyBubble = false;
    bool hasPlayedCarWash = false;
    std::string hatSkinName;
    int curClothingTorsoID = 0;
    std::vector<const Clothing*> ClothingTorso;
    bool didChangeRankLastLevel = false;
    const Rank* lastRank = nullptr;
    const Rank* currentRank = nullptr;  // empty before the first rank is reached
    const Rank* nextRank = nullptr;     // empty after the last rank
    AudioClipPtr RankUp;
    Ref<SceneObject> RankUpUI;
    SpritePtr defaultRankSprite;
    std::vector<const Rank*> Ranks;  // lowest first; RankID k sits at k - 1
    bool hasRated = false;
    bool shownRateMe_Minigame = false, shownRateMe_Customise = false;
    bool canSetAchievementAlert = false;
    bool unlimitedMatchSweets = false;
    int MatchSweetsHighScore = 0;
    std::string SceneToLoad;
    int currentStars = 0;
    // Stars of a win whose well-done sequence is still running (not yet in currentStars). Saved
    // with it, so a save in between (a quit, a pause) never holds the win without its stars.
    int pendingStars = 0;
    int currentEasyWins = 0, currentMediumWins = 0, currentHardWins = 0;
    bool playerHasControl = true;
    bool firstTimeMinigameScreen = false;
    bool isFirstTimeMinigameOpened = true;
    bool hasShownCompleteMask = false;
    int curSuitForCustomisation = 0;
    bool beatHighScore = false;
    AchievementVariables AchievementSpecifics;

    GameManager();
    // The fields of slot 1 to 11; another number answers NoSlot().
    SlotFields Slot(int slot);
    // Scratch fields that hold nothing: writing to them changes no slot.
    static SlotFields NoSlot();

    void AddStars(int amount);
    void AssignMatchHighScore(int thisScore);
    // False when the store could not make it durable (it has said why).
    bool SaveAll();
    void LoadAll();
    void SetDefaults();
    void SaveAchievements();
    void LoadAchievements();
    void ShowClothingAlert();

    // Ranks and the star counter.
    void OnRankUp();
    void AssignStarsToUI();
    void AssignRankIconToUI();
    void AssignRankStatsToTimerScreen();

    // Scene changes through the loading scene; the caller starts them. `lvl` is not used.
    Routine OnFinishedLevel(std::string lvl = {});
    Routine ReturnToPoliceStation();

    // Loads the saved progress once (Start does, unless it was done earlier): the scene that
    // makes the progress singleton loads it at once, before that scene's controller starts.
    void LoadSaved();

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void CheckAchievementSpecifics();
    bool savedLoaded = false;
};
