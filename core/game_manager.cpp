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
const std::array<int GameManager::*, GameManager::kSlotCount> kDifficulty{
    &GameManager::Lvl1_Difficulty, &GameManager::Lvl2_Difficulty,  &GameManager::Lvl3_Difficulty, &GameManager::Lvl4_Difficulty,
    &GameManager::Lvl5_Difficulty, &GameManager::Lvl6_Difficulty,  &GameManager::Lvl7_Difficulty, &GameManager::Lvl8_Difficulty,
    &GameManager::Lvl9_Difficulty, &GameManager::Lvl10_Difficulty, &GameManager::Lvl11_Difficulty};
const std::array<int GameManager::*, GameManager::kSlotCount> kCurMax{
    &GameManager::Lvl1_curMaxDifficulty,  &GameManager::Lvl2_curMaxDifficulty, &GameManager::Lvl3_curMaxDifficulty,
    &GameManager::Lvl4_curMaxDifficulty,  &GameManager::Lvl5_curMaxDifficulty, &GameManager::Lvl6_curMaxDifficulty,
    &GameManager::Lvl7_curMaxDifficulty,  &GameManager::Lvl8_curMaxDifficulty, &GameManager::Lvl9_curMaxDifficulty,
    &GameManager::Lvl10_curMaxDifficulty, &GameManager::Lvl11_curMaxDifficulty};
const std::array<int GameManager::*, GameManager::kSlotCount> kMax{
    &GameManager::Lvl1_MaxDifficulty, &GameManager::Lvl2_MaxDifficulty,  &GameManager::Lvl3_MaxDifficulty, &GameManager::Lvl4_MaxDifficulty,
    &GameManager::Lvl5_MaxDifficulty, &GameManager::Lvl6_MaxDifficulty,  &GameManager::Lvl7_MaxDifficulty, &GameManager::Lvl8_MaxDifficulty,
    &GameManager::Lvl9_MaxDifficulty, &GameManager::Lvl10_MaxDifficulty, &GameManager::Lvl11_MaxDifficulty};
const std::array<bool GameManager::*, GameManager::kSlotCount> kTutorial{
    &GameManager::Lvl1_tutorialMode, &GameManager::Lvl2_tutorialMode,  &GameManager::Lvl3_tutorialMode, &GameManager::Lvl4_tutorialMode,
    &GameManager::Lvl5_tutorialMode, &GameManager::Lvl6_tutorialMode,  &GameManager::Lvl7_tutorialMode, &GameManager::Lvl8_tutorialMode,
    &GameManager::Lvl9_tutorialMode, &GameManager::Lvl10_tutorialMode, &GameManager::Lvl11_tutorialMode};

bool InSlots(int slot) { return slot >= 1 && slot <= GameManager::kSlotCount; }

const char* kSceneFlags[] = {"Level 1 - Match 3",       "Level 2 - Hidden Items", "Level 3 - Jigsaw",    "Level 4 - Match Colours",
                             "Level 5 - Match Numbers", "Level 6 - CCTV",         "Level 7 - Scan Bags", "Level 9 - Scene",
                             "Level 10 - Parking",      "Level 11 - Runner"};
}  // namespace

int CompletionFlagForScene(const std::string& sceneName) {
    for (int i = 0; i < 10; ++i)
        if (sceneName == kSceneFlags[i]) return i + 1;
    return 0;
}

int& GameManager::Difficulty(int slot) {
    static int scratch;
    return InSlots(slot) ? this->*kDifficulty[static_cast<size_t>(slot - 1)] : (scratch = 0);
}
int& GameManager::CurMaxDifficulty(int slot) {
    static int scratch;
    return InSlots(slot) ? this->*kCurMax[static_cast<size_t>(slot - 1)] : (scratch = 0);
}
int GameManager::MaxDifficulty(int slot) { return InSlots(slot) ? this->*kMax[static_cast<size_t>(slot - 1)] : 0; }
bool& GameManager::TutorialMode(int slot) {
    static bool scratch;
    return InSlots(slot) ? this->*kTutorial[static_cast<size_t>(slot - 1)] : (scratch = false);
}

void GameManager::AddStars(int amount) { currentStars += amount; }

void GameManager::AssignMatchHighScore(int thisScore) {
    if (thisScore <= MatchSweetsHighScore) return;
    beatHighScore = true;
    MatchSweetsHighScore = thisScore;
}

void GameManager::OnCreate() {
    if (instance && instance != this) Destroy(instance->sceneObject());
    instance = this;
    MarkPersistent(sceneObject());
}

void GameManager::Start() {
    if (!PreferenceStore::Active().HasKey("Current Stars")) return;
    LoadAll();
    if (auto* refs = ReferenceManager::Main()) refs->gameManagerObject = &sceneObject();
}

void GameManager::Update() {
    AssignStarsToUI();
    CheckAchievementSpecifics();
    AchievementSpecifics.EasyCompletes = currentEasyWins;
    AchievementSpecifics.MediumCompletes = currentMediumWins;
    AchievementSpecifics.HardCompletes = currentHardWins;
    if (SceneObject* icon = SceneObject::Find("RankIcon"))
        Widgets::SetSprite(icon, currentRank ? currentRank->RankIcon : defaultRankSprite);
    ReferenceManager* refs = ReferenceManager::Main();
    if (refs) RankUpUI = refs->RankUpUI;
    // One rank a frame: a larger jump completes over the following frames.
    if (nextRank && currentStars >= nextRank->StarsToThisRank) {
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
    if (instance == this) instance = nullptr;
}

void GameManager::CheckAchievementSpecifics() {
    if (AchievementSpecifics.MegaSweetsUsed > 4)
        if (auto* am = AchievementsManager::instance.get()) am->match3_Mega5weet = true;
}

void GameManager::ShowClothingAlert() {
    ReferenceManager* refs = ReferenceManager::Main();
    if (!refs || !refs->ClothingAlert || !currentRank || Ranks.size() < 3 || !Ranks[2]) return;
    if (currentRank->RankID <= Ranks[2]->RankID) return;
    refs->ClothingAlert->SetActive(true);
    if (auto* alert = refs->ClothingAlert->GetComponent<AchievementAlert>()) alert->StartRoutine(alert->ClothingAlertPlay());
}
