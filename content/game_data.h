#pragma once
// The designer's data assets: ten police ranks, the outfits and hats of the dress-up, and the
// achievements. Built once and kept for the whole run.
#include <vector>

#include "core/achievement.h"
#include "core/rank.h"

const std::vector<const Rank*>& GameRanks();
const std::vector<const Clothing*>& GameClothing();
const std::vector<Hats>& GameHats();
// A fresh list for an achievements manager (the manager owns its copy).
std::vector<AchievementPtr> MakeAchievements();
