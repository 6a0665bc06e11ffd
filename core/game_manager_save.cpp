// The key table: loading, saving and the fresh-game defaults of the progress singleton.
#include <algorithm>
#include <string>

#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "engine/log.h"
#include "engine/preference_store.h"

namespace {
PreferenceStore& Store() { return PreferenceStore::Active(); }
bool GetBool(const std::string& key, bool defaultValue) { return Store().GetInt(key, defaultValue ? 1 : 0) != 0; }
void SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
std::string SlotKey(int slot) { return "Lvl_" + std::to_string(slot) + " - Difficulty"; }
std::string TutorialKey(int slot) { return "lvl" + std::to_string(slot) + "Tut"; }
std::string MinigameKey(int k) { return "Minigame" + std::to_string(k); }

// Far above anything a child earns, far below where adding a reward could overflow.
constexpr int kMaxCount = 1'000'000'000;

// A stored number outside what the game can have made (a damaged or hand-edited store) is
// brought to the nearest value that works, and said once in the log.
int Ranged(const std::string& key, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    int fixed = value < lo ? lo : hi;
    Log::Error("Loading: the stored \"{}\" is {}, outside {} to {}; using {}", key, value, lo, hi, fixed);
    return fixed;
}
int Count(const std::string& key, int defaultValue) { return Ranged(key, Store().GetInt(key, defaultValue), 0, kMaxCount); }
}  // namespace

void GameManager::LoadAll() {
    Log::Info("Loading");
    PreferenceStore& store = Store();
    currentStars = Count("Current Stars", currentStars);
    LoadAchievements();

    if (store.HasKey("Current Rank")) {
        const int r = store.GetInt("Current Rank");
        const int count = static_cast<int>(Ranks.size());
        // A stored rank outside the list leaves the fields concerned as they were.
        if (r - 2 >= 0 && r - 2 < count) lastRank = Ranks[static_cast<size_t>(r - 2)];
        if (r - 1 >= 0 && r - 1 < count) currentRank = Ranks[static_cast<size_t>(r - 1)];
        if (r >= 0 && r < count && Ranks[static_cast<size_t>(r)]) nextRank = Ranks[static_cast<size_t>(r)];
        // At the final rank there is nothing left to reach; a leftover first rank here would
        // otherwise "promote" the player back down to it on the next frame.
        else if (r == count && count > 0) nextRank = nullptr;
    }

    // An outfit past the ones there are (from a game that had more) is the last one.
    const int lastOutfit = std::max(0, static_cast<int>(ClothingTorso.size()) - 1);
    curSuitForCustomisation = Ranged("curSuit", store.GetInt("curSuit", 0), 0, ClothingTorso.empty() ? kMaxCount : lastOutfit);
    // max + 1 means every level of the slot is done; below 1 the map would offer nothing to play.
    for (int slot = 1; slot <= Activities::kSlotCount; ++slot) {
        SlotFields s = Slot(slot);
        s.curMax = Ranged(SlotKey(slot), store.GetInt(SlotKey(slot), s.curMax), 1, std::max(1, s.max + 1));
    }

    hatSkinName = store.GetString("ClothingName", hatSkinName);
    curClothingTorsoID =
        Ranged("ClothingID", store.GetInt("ClothingID", curClothingTorsoID), 0, ClothingTorso.empty() ? kMaxCount : lastOutfit);
    didChangeRankLastLevel = GetBool("didChangeRankLastGame", false);
    MatchSweetsHighScore = Count("MatchHighScore", 0);
    for (int slot = 1; slot <= Activities::kSlotCount; ++slot) Slot(slot).tutorial = GetBool(TutorialKey(slot), false);
    firstTimeMinigameScreen = GetBool("firstTimeTut", false);
    canSetAchievementAlert = GetBool("achievementAlert", false);
    currentEasyWins = Count("currentEasyWins", currentEasyWins);
    currentMediumWins = Count("currentMediumWins", currentMediumWins);
    currentHardWins = Count("currentHardWins", currentHardWins);
    hasRated = GetBool("hasRated", false);
    shownRateMe_Minigame = GetBool("ShownRateMeMinigame", false);
    shownRateMe_Customise = GetBool("ShownRateMeCustomise", false);

    AchievementVariables& a = AchievementSpecifics;
    a.DrivingTestCrashCount = Count("DrivingTestCrashCount", 0);
    a.EasyCompletes = Count("EasyCompletes", 0);
    a.MediumCompletes = Count("MediumCompletes", 0);
    a.HardCompletes = Count("HardCompletes", 0);
    a.MatchSweets_HardCompletes = Count("MatchSweets_HardCompletes", 0);
    a.MegaSweetsUsed = Count("MegaSweetsUsed", 0);
    a.DrivingTestSpeedStarCount = Count("DrivingTestSpeedStarCount", 0);
    for (int k = 1; k <= AchievementVariables::kMinigameFlags; ++k) a.MinigameFlag(k) = GetBool(MinigameKey(k), false);
}

bool GameManager::SaveAll() {
    Log::Info("Saving");
    PreferenceStore& store = Store();
    SaveAchievements();
    store.SetInt("Current Stars", currentStars + pendingStars);
    for (int slot = 1; slot <= Activities::kSlotCount; ++slot) store.SetInt(SlotKey(slot), Slot(slot).curMax);
    store.SetString("ClothingName", hatSkinName);
    store.SetInt("ClothingID", curClothingTorsoID);
    SetBool("didChangeRankLastGame", didChangeRankLastLevel);
    store.SetInt("MatchHighScore", MatchSweetsHighScore);
    if (currentRank) store.SetInt("Current Rank", currentRank->RankID);
    for (int slot = 1; slot <= Activities::kSlotCount; ++slot) SetBool(TutorialKey(slot), Slot(slot).tutorial);
    SetBool("firstTimeTut", firstTimeMinigameScreen);
    SetBool("achievementAlert", canSetAchievementAlert);

    const AchievementVariables& a = AchievementSpecifics;
    store.SetInt("DrivingTestCrashCount", a.DrivingTestCrashCount);
    store.SetInt("EasyCompletes", a.EasyCompletes);
    store.SetInt("MediumCompletes", a.MediumCompletes);
    store.SetInt("HardCompletes", a.HardCompletes);
    store.SetInt("MatchSweets_HardCompletes", a.MatchSweets_HardCompletes);
    store.SetInt("MegaSweetsUsed", a.MegaSweetsUsed);
    store.SetInt("DrivingTestSpeedStarCount", a.DrivingTestSpeedStarCount);
    for (int k = 1; k <= AchievementVariables::kMinigameFlags; ++k) SetBool(MinigameKey(k), AchievementSpecifics.MinigameFlag(k));

    store.SetInt("curSuit", curSuitForCustomisation);
    store.SetInt("currentEasyWins", currentEasyWins);
    store.SetInt("currentMediumWins", currentMediumWins);
    store.SetInt("currentHardWins", currentHardWins);
    SetBool("hasRated", hasRated);
    SetBool("ShownRateMeMinigame", shownRateMe_Minigame);
    SetBool("ShownRateMeCustomise", shownRateMe_Customise);
    // Make it durable now: a crash or a killed process must not lose this pass's progress.
    // The store has said why, once; every later failed save is only noted.
    if (store.Save()) return true;
    Log::Warning("Saving: the progress could not be written; it is kept and saved again later");
    return false;
}

void GameManager::SetDefaults() {
    Log::Info("Defaults Loading");
    currentStars = 0;
    lastRank = nullptr;
    currentRank = nullptr;
    nextRank = Ranks.empty() ? nullptr : Ranks[0];
    for (int slot = 1; slot <= Activities::kSlotCount; ++slot) Slot(slot).difficulty = Slot(slot).curMax = 1;
}

void GameManager::SaveAchievements() {
    AchievementsManager* am = AchievementsManager::instance;
    if (!am) return;
    for (auto& a : am->Achievements) {
        if (!a || !(a->Complete || a->Claimed)) continue;
        SetBool(a->Name + "AchievementComp", a->Complete);
        SetBool(a->Name + "AchievementClaim", a->Claimed);
    }
}

void GameManager::LoadAchievements() {
    AchievementsManager* am = AchievementsManager::instance;
    if (!am) return;
    for (auto& a : am->Achievements) {
        if (!a) continue;
        if (Store().HasKey(a->Name + "AchievementComp")) a->Complete = GetBool(a->Name + "AchievementComp", false);
        if (Store().HasKey(a->Name + "AchievementClaim")) a->Claimed = GetBool(a->Name + "AchievementClaim", false);
    }
}
