#pragma once
// One achievement: a feat whose completion is announced, then claimed for stars.
#include <memory>
#include <string>

#include "engine/sprite.h"

struct Achievement {
    std::string Name;  // also the stem of its preference keys
    std::string Desc;
    bool usesProgressBar = false;
    float Progress = 0;  // 0..1
    SpritePtr Head;      // the achievement's picture
    bool Complete = false;
    bool Claimed = false;
    int RewardsCount = 0;  // stars added when claimed

    // The single way an achievement becomes complete: logs, reports, queues the alert.
    void CompleteAchievement();
};

using AchievementPtr = std::shared_ptr<Achievement>;
