#pragma once
// Builds "MinigameSelection", the town map.
#include <string>

namespace MapScene {
inline constexpr const char* kSceneName = "MinigameSelection";
void Build();
void Register();
}  // namespace MapScene
