#pragma once
// Templates of the persistent objects, configured with the game's data.
#include "engine/scene_object.h"

namespace GameTemplates {
Prefab GameManagerTemplate();
Prefab SoundManagerTemplate();
Prefab AchievementsManagerTemplate();
// Hands the three templates to the scenes (SceneKit).
void Install();
}  // namespace GameTemplates
