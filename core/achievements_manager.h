#pragma once
// Evaluates the achievement rules each frame from the feat flags and counters the minigames set.
// Positions 0 to 25 of the list carry fixed rules. The newest manager wins.
#include <vector>

#include "core/achievement.h"
#include "engine/component.h"

class AchievementsManager : public Component {
public:
    static constexpr int kRuleCount = 26;
    static InstanceRef<AchievementsManager> instance;

    std::vector<AchievementPtr> Achievements;
    std::vector<AchievementPtr> UnseenAchievements;  // completed, not claimed, this run

    bool changedClothes = false, foundDogInTown = false, match3_MatchedMoreThan10 = false, match3_Mega5weet = false,
         CloudyTownFound = false, hiddenItems_HardNoWrong = false, hiddenItems_HalfTime = false, colourMatch_HalfTime = false,
         colourMatch_AlwaysRight = false, numMatch_Sunflower = false, matchCar_Under5 = false, AllSpeedStars = false, NoCrash = false,
         NoCrashParking = false, Hard_In_45 = false, washCarTwice = false, Crash5 = false;

    void CheckAchievements();
    void ShowAchievementAlert(const AchievementPtr& a);
    // The entry for a position of the list, or nullptr when the list is shorter.
    Achievement* At(int position) const;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
};
