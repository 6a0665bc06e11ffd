#pragma once
// Data assets of progression: a police rank, an outfit, a hat. Built in content/, referenced by
// pointer from the progress singleton; they live for the whole run.
#include <string>

#include "engine/sprite.h"

struct Rank {
    std::string RankName;     // the last rank is recognised by the name "Commissioner"
    int StarsToThisRank = 0;  // the star total at which the rank is reached
    SpritePtr RankIcon;
    const Rank* nextRank = nullptr;  // empty for the last
    int RankID = 0;                  // 1 for the first; position in GameManager::Ranks plus one
};

inline constexpr const char* kFinalRankName = "Commissioner";
// What the rank panels name while no rank is held yet, so they always name both ends of the bar.
inline constexpr const char* kNoRankName = "Recruit";
inline bool IsFinalRank(const Rank* rank) { return rank && rank->RankName == kFinalRankName; }
inline constexpr const char* kFirstRankName = "Patrolman";
// The rank held opens the dressing room (and more of the map than the first minigame): any rank
// past the first.
inline bool OpensDressUp(const Rank* rank) { return rank && rank->RankName != kFirstRankName; }

struct Clothing {
    SpritePtr TorsoSprite, LeftArmSprite, RightArmSprite, LockedSprite;
    const Rank* RankToUnlock = nullptr;
    int ID = 0;  // stored in GameManager::curClothingTorsoID
};

struct Hats {
    std::string HatName;  // stored in GameManager::hatSkinName
    const Rank* RankToUnlock = nullptr;
    SpritePtr HatUnlockSprite;
};
