#pragma once
// Counters and flags for achievements, owned by the progress singleton and saved with it.
struct AchievementVariables {
    static constexpr int kMinigameFlags = 10;
    // A minigame was completed at least once (set by the level completion).
    bool Minigame1 = false, Minigame2 = false, Minigame3 = false, Minigame4 = false, Minigame5 = false, Minigame6 = false,
         Minigame7 = false, Minigame8 = false, Minigame9 = false, Minigame10 = false;
    // Copies of the win counters, refreshed each frame.
    int EasyCompletes = 0, MediumCompletes = 0, HardCompletes = 0;
    int MegaSweetsUsed = 0, MatchSweets_HardCompletes = 0;
    int DrivingTestCrashCount = 0, DrivingTestSpeedStarCount = 0;

    // Flag k (1 to kMinigameFlags) by number, for the key table and the activity table.
    bool& MinigameFlag(int k);
};
