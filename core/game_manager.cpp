/*
 * Holds the child's progress and keeps the scene's displays and the achievement counters in step
 * with it. OnCreate makes the newest manager the instance, Start loads the saved progress, and
 * Update then refreshes the displays and checks for a rank-up. Slot reaches the numbered fields
 * through lists of member pointers, so callers can work by slot number.
 */
#include "core/game_manager.h"

#include <array>

#include "audio/sound_manager.h"
#include "core/achievement_alert.h"
#include "core/achievements_manager.h"
#include "core/menu_rank_popup.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/scene_object.h"

InstanceRef<GameManager> GameManager::instance;

namespace {
// The four fields of slot N sit at position N - 1 of each list.
template <typename T>
using SlotField = T GameManager::*;
// Order matters here and in the lists below, as the position decides the slot. A list that is too
// short still compiles and leaves null member pointers at its end, so a new slot needs an entry in
// all four.
constexpr std::array<SlotField<int>, Activities::kSlotCount> kDifficulty{
    &GameManager::Lvl1_Difficulty, &GameManager::Lvl2_Difficulty,  &GameManager::Lvl3_Difficulty, &GameManager::Lvl4_Difficulty,
    &GameManager::Lvl5_Difficulty, &GameManager::Lvl6_Difficulty,  &GameManager::Lvl7_Difficulty, &GameManager::Lvl8_Difficulty,
    &GameManager::Lvl9_Difficulty, &GameManager::Lvl10_Difficulty, &GameManager::Lvl11_Difficulty};
constexpr std::array<SlotField<int>, Activities::kSlotCount> kCurMax{
    &GameManager::Lvl1_curMaxDifficulty,  &GameManager::Lvl2_curMaxDifficulty, &GameManager::Lvl3_curMaxDifficulty,
    &GameManager::Lvl4_curMaxDifficulty,  &GameManager::Lvl5_curMaxDifficulty, &GameManager::Lvl6_curMaxDifficulty,
    &GameManager::Lvl7_curMaxDifficulty,  &GameManager::Lvl8_curMaxDifficulty, &GameManager::Lvl9_curMaxDifficulty,
    &GameManager::Lvl10_curMaxDifficulty, &GameManager::Lvl11_curMaxDifficulty};
constexpr std::array<SlotField<int>, Activities::kSlotCount> kMax{
    &GameManager::Lvl1_MaxDifficulty, &GameManager::Lvl2_MaxDifficulty,  &GameManager::Lvl3_MaxDifficulty, &GameManager::Lvl4_MaxDifficulty,
    &GameManager::Lvl5_MaxDifficulty, &GameManager::Lvl6_MaxDifficulty,  &GameManager::Lvl7_MaxDifficulty, &GameManager::Lvl8_MaxDifficulty,
    &GameManager::Lvl9_MaxDifficulty, &GameManager::Lvl10_MaxDifficulty, &GameManager::Lvl11_MaxDifficulty};
constexpr std::array<SlotField<bool>, Activities::kSlotCount> kTutorial{
    &GameManager::Lvl1_tutorialMode, &GameManager::Lvl2_tutorialMode,  &GameManager::Lvl3_tutorialMode, &GameManager::Lvl4_tutorialMode,
    &GameManager::Lvl5_tutorialMode, &GameManager::Lvl6_tutorialMode,  &GameManager::Lvl7_tutorialMode, &GameManager::Lvl8_tutorialMode,
    &GameManager::Lvl9_tutorialMode, &GameManager::Lvl10_tutorialMode, &GameManager::Lvl11_tutorialMode};
}  // namespace

GameManager::GameManager() {
    for (const Activity& a : Activities::All())
        if (a.slot != 0) Slot(a.slot).max = a.difficulties;
}

SlotFields GameManager::NoSlot() {
    // Static, so the view handed out still refers to live storage after the return. All callers
    // with a bad slot share these values.
    static int difficulty, curMax, max;
    static bool tutorial;
    // Reset on each call, so what one caller wrote does not reach the next.
    difficulty = curMax = max = 1;
    tutorial = false;
    return {difficulty, curMax, max, tutorial};
}

SlotFields GameManager::Slot(int slot) {
    // Slots 0 and 12 both get the stand-alone values, which keeps the index below within 0 to 10.
    if (slot < 1 || slot > Activities::kSlotCount) return NoSlot();
    const auto i = static_cast<size_t>(slot - 1);
    return {this->*kDifficulty[i], this->*kCurMax[i], this->*kMax[i], this->*kTutorial[i]};
}

void GameManager::AddStars(int amount) { currentStars += amount; }

void GameManager::AssignMatchHighScore(int thisScore) {
    // Equalling the best is not beating it: with a best of 30, a score of 30 changes nothing and
    // 31 sets the flag.
    if (thisScore <= MatchSweetsHighScore) return;
    beatHighScore = true;
    MatchSweetsHighScore = thisScore;
}

void GameManager::OnCreate() {
    // The newest manager wins, and the older one goes with its whole scene object.
    if (instance && instance != this) Destroy(instance->sceneObject());
    instance = this;
    MarkPersistent(sceneObject());
}

void GameManager::Start() { LoadSaved(); }

void GameManager::LoadSaved() {
    if (savedLoaded) return;
    // Set before the store is looked at, so even an empty store counts as loaded and a later call
    // cannot replace progress made since.
    savedLoaded = true;
    // This key stands for a saved game; without it the creation values stay.
    if (!PreferenceStore::Active().HasKey("Current Stars")) return;
    LoadAll();
    if (auto* refs = ReferenceManager::Main()) refs->gameManagerObject = &sceneObject();
}

void GameManager::Update() {
    AssignStarsToUI();
    CheckAchievementSpecifics();
    // These three are overwritten every frame, so a change belongs in the win counters, not here.
    AchievementSpecifics.EasyCompletes = currentEasyWins;
    AchievementSpecifics.MediumCompletes = currentMediumWins;
    AchievementSpecifics.HardCompletes = currentHardWins;
    // Looked up by name each frame, as the icon belongs to whichever scene is open. Before the
    // first rank it shows the default sprite.
    if (SceneObject* icon = SceneObject::Find("RankIcon"))
        Widgets::SetSprite(icon, currentRank ? currentRank->RankIcon : defaultRankSprite);
    ReferenceManager* refs = ReferenceManager::Main();
    if (refs) RankUpUI = refs->RankUpUI;
    // One rank a frame: a larger jump completes over the following frames.
    if (nextRank && currentStars >= nextRank->StarsToThisRank) {
        // The rank goes up even in a scene without the popup; where there is one, it is filled
        // after the change.
        OnRankUp();
        if (refs && refs->RankUp) {
            refs->RankUp->SetActive(true);
            if (auto* popup = refs->RankUp->GetComponent<Menu_RankPopup>()) popup->AssignStats();
        }
    }
}

// Before Start has loaded the store, the fields are creation values: saving them would write
// over the child's progress.
void GameManager::OnApplicationPause(bool pause) {
    if (pause && IsStarted()) SaveAll();
}

void GameManager::OnApplicationQuit() {
    Analytics::Active().LogEvent("Game", "Closed", "");
    if (IsStarted()) SaveAll();
}

void GameManager::OnDestroy() {
    // A replaced manager may be destroyed after the new one has registered, so it must not clear
    // an instance that is no longer itself.
    if (instance == this) instance = nullptr;
}

void GameManager::CheckAchievementSpecifics() {
    // The fifth mega sweet sets the flag. It is never cleared here.
    if (AchievementSpecifics.MegaSweetsUsed > 4)
        if (auto* am = AchievementsManager::instance.get()) am->match3_Mega5weet = true;
}

void GameManager::ShowClothingAlert() {
    ReferenceManager* refs = ReferenceManager::Main();
    // Ranks[2] is read below, so the list needs at least three entries and a third that is set.
    if (!refs || !refs->ClothingAlert || !currentRank || Ranks.size() < 3 || !Ranks[2]) return;
    // Only ranks above the third entry get the alert: if that entry's RankID is 3, rank 3 returns
    // here and rank 4 goes on.
    if (currentRank->RankID <= Ranks[2]->RankID) return;
    refs->ClothingAlert->SetActive(true);
    if (auto* alert = refs->ClothingAlert->GetComponent<AchievementAlert>()) alert->StartRoutine(alert->ClothingAlertPlay());
}
