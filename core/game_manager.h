#pragma once
// The persistent progress singleton: stars, rank, the difficulty reached in each minigame slot,
// tutorials still due, the outfit, win and achievement counters and one-time flags. It outlives
// scene changes, loads when the game starts and saves on every pass through the loading scene,
// on pause and on quit. The newest instance wins.
#include <string>
#include <vector>

#include "core/achievement_variables.h"
#include "core/rank.h"
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"

class SceneObject;

class GameManager : public Component {
public:
    static InstanceRef<GameManager> instance;
    static constexpr int kSlotCount = 11;

    // Minigame slots 1 to 11: the difficulty of the next run, the highest unlocked, the number
    // of levels, and whether the next run plays the tutorial.
    int Lvl1_Difficulty = 1, Lvl1_curMaxDifficulty = 1, Lvl1_MaxDifficulty = 3;
    int Lvl2_Difficulty = 1, Lvl2_curMaxDifficulty = 1, Lvl2_MaxDifficulty = 3;
    int Lvl3_Difficulty = 1, Lvl3_curMaxDifficulty = 1, Lvl3_MaxDifficulty = 3;
    int Lvl4_Difficulty = 1, Lvl4_curMaxDifficulty = 1, Lvl4_MaxDifficulty = 3;
    int Lvl5_Difficulty = 1, Lvl5_curMaxDifficulty = 1, Lvl5_MaxDifficulty = 2;
    int Lvl6_Difficulty = 1, Lvl6_curMaxDifficulty = 1, Lvl6_MaxDifficulty = 3;
    int Lvl7_Difficulty = 1, Lvl7_curMaxDifficulty = 1, Lvl7_MaxDifficulty = 3;
    int Lvl8_Difficulty = 1, Lvl8_curMaxDifficulty = 1, Lvl8_MaxDifficulty = 1;
    int Lvl9_Difficulty = 1, Lvl9_curMaxDifficulty = 1, Lvl9_MaxDifficulty = 1;
    int Lvl10_Difficulty = 1, Lvl10_curMaxDifficulty = 1, Lvl10_MaxDifficulty = 3;
    int Lvl11_Difficulty = 1, Lvl11_curMaxDifficulty = 1, Lvl11_MaxDifficulty = 3;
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
    int currentEasyWins = 0, currentMediumWins = 0, currentHardWins = 0;
    bool playerHasControl = true;
    bool firstTimeMinigameScreen = false;
    bool isFirstTimeMinigameOpened = true;
    bool hasShownCompleteMask = false;
    int curSuitForCustomisation = 0;
    bool beatHighScore = false;
    AchievementVariables AchievementSpecifics;

    // Slot fields by number (1 to 11); out-of-range numbers answer a scratch value.
    int& Difficulty(int slot);
    int& CurMaxDifficulty(int slot);
    int MaxDifficulty(int slot);
    bool& TutorialMode(int slot);

    void AddStars(int amount);
    void AssignMatchHighScore(int thisScore);
    void SaveAll();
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

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void CheckAchievementSpecifics();
};

// The slot completed by a scene name ("Level 1 - Match 3" is flag 1), or 0 for other scenes.
int CompletionFlagForScene(const std::string& sceneName);
