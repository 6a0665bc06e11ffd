/*
 * Checks the achievement rules every frame and completes those newly met. CheckAchievements takes
 * its counters from the GameManager and finds each achievement by its position in the list, so the
 * order of the list must match the rule numbers. A met rule goes through CompleteAchievement,
 * which records the achievement as unseen and passes it to the current scene's alert; its Complete
 * flag keeps that from repeating on the next frame.
 */
#include "core/achievements_manager.h"

#include <algorithm>

#include "core/achievement_alert.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/scene_object.h"

InstanceRef<AchievementsManager> AchievementsManager::instance;

void Achievement::CompleteAchievement() {
    if (Complete) return;
    Log::Info("AchievementComplete");
    Analytics::Active().LogEvent("Achievement", "Complete", Name);
    AchievementsManager* am = AchievementsManager::instance;
    AchievementPtr self;
    // The unseen list and the alert's queue hold shared pointers, so the one owning this object is
    // looked up; an achievement outside the list is only logged and marked complete.
    if (am)
        for (auto& a : am->Achievements)
            if (a.get() == this) self = a;
    if (am && self) {
        auto& unseen = am->UnseenAchievements;
        if (std::find(unseen.begin(), unseen.end(), self) == unseen.end()) unseen.push_back(self);
        am->ShowAchievementAlert(self);
    }
    // Set here as well as in AssignValues, which is not reached when the scene has no alert.
    Complete = true;
}

Achievement* AchievementsManager::At(int position) const {
    return position >= 0 && position < static_cast<int>(Achievements.size()) ? Achievements[static_cast<size_t>(position)].get() : nullptr;
}

void AchievementsManager::ShowAchievementAlert(const AchievementPtr& a) {
    ReferenceManager* refs = ReferenceManager::Main();
    if (!refs || !refs->AchievementAlert) return;
    // Activated first, because the alert's routine runs on this object.
    refs->AchievementAlert->SetActive(true);
    if (auto* alert = refs->AchievementAlert->GetComponent<AchievementAlert>()) alert->AssignValues(a);
}

void AchievementsManager::OnCreate() {
    // The newest manager wins and the earlier one is destroyed.
    if (instance && instance != this) Destroy(instance->sceneObject());
    instance = this;
    MarkPersistent(sceneObject());
}

void AchievementsManager::OnDestroy() {
    // A replaced manager must not clear the pointer its successor has already taken.
    if (instance == this) instance = nullptr;
}

void AchievementsManager::Update() { CheckAchievements(); }

void AchievementsManager::CheckAchievements() {
    ReferenceManager* refs = ReferenceManager::Main();
    if (!refs) return;
    // Nothing completes while a level's end screen shows; it is picked up once the screen closes.
    if (refs->WellDoneScreen && refs->WellDoneScreen->activeInHierarchy()) return;
    if (refs->TryAgainScreen && refs->TryAgainScreen->activeInHierarchy()) return;
    GameManager* gm = GameManager::instance;
    if (!gm || static_cast<int>(Achievements.size()) < kRuleCount) return;
    const AchievementVariables& v = gm->AchievementSpecifics;
    const int stars = gm->currentStars;

    auto rule = [&](int position, bool condition) {
        Achievement* a = At(position);
        if (a && condition && !a->Complete) a->CompleteAchievement();
    };
    // Every activity of the table that has a completion flag, completed once.
    bool allMinigames = true;
    // Read through gm because v is const and MinigameFlag is not. One unset flag makes the result
    // false; activities with flag 0 do not count.
    for (const Activity& a : Activities::All())
        if (a.completionFlag != 0) allMinigames = allMinigames && gm->AchievementSpecifics.MinigameFlag(a.completionFlag);

    rule(0, IsFinalRank(gm->currentRank));
    rule(1, changedClothes);
    rule(2, foundDogInTown);
    rule(3, match3_MatchedMoreThan10);
    rule(4, match3_Mega5weet);
    rule(5, v.MatchSweets_HardCompletes > 4);
    rule(6, CloudyTownFound);
    rule(7, allMinigames);
    rule(8, stars > 99);
    // Whole numbers, so more than 99 means from 100 stars, the same total its progress bar uses.
    rule(9, stars > 499);
    rule(10, stars > 999);
    rule(11, hiddenItems_HardNoWrong);
    rule(12, hiddenItems_HalfTime);
    rule(13, colourMatch_HalfTime);
    rule(14, colourMatch_AlwaysRight);
    rule(15, numMatch_Sunflower);
    rule(16, matchCar_Under5);
    rule(17, v.DrivingTestCrashCount > 4 && !At(17)->Claimed);
    rule(18, AllSpeedStars);
    rule(19, NoCrash);
    rule(20, v.EasyCompletes > 4);
    rule(21, v.MediumCompletes > 4);
    rule(22, v.HardCompletes > 4);
    rule(23, NoCrashParking);
    rule(24, Hard_In_45);

    auto progress = [&](int position, int value, int of) {
        Achievement* a = At(position);
        // The casts keep the fraction: 3 of 5 gives 0.6, where whole-number division would give 0.
        if (a && !a->Complete && !a->Claimed) a->Progress = static_cast<float>(value) / static_cast<float>(of);
    };
    progress(4, v.MegaSweetsUsed, 5);
    progress(5, v.MatchSweets_HardCompletes, 5);
    progress(8, stars, 100);
    progress(9, stars, 500);
    progress(10, stars, 1000);
    progress(17, v.DrivingTestCrashCount, 5);
    progress(20, v.EasyCompletes, 5);
    progress(21, v.MediumCompletes, 5);
    progress(22, v.HardCompletes, 5);
}
