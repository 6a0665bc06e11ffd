#pragma once
// The level screens every minigame shares, built into a level scene and set on its holder:
// the on-screen controls with the countdown bar, the win, lose and your-turn captions, the
// try-again and well-done screens, the rank-up popup and banner and the achievement alert.
#include "core/level_manager.h"
#include "core/reference_manager.h"

namespace LevelUI {
void Build(ReferenceManager& refs, LevelManager& level);
// The pieces, for scenes that want only some of them.
SceneObject& BaseUI(ReferenceManager& refs);
void Captions(LevelManager& level);
SceneObject& TryAgainScreen(ReferenceManager& refs);
SceneObject& WellDoneScreen(ReferenceManager& refs, LevelManager& level);
SceneObject& RankUpBanner(ReferenceManager& refs);
SceneObject& RankUpPopup(ReferenceManager& refs);
SceneObject& AchievementAlertObject(ReferenceManager& refs, const char* name = "AchievementAlert");
// The back key of a level: leaves the end screens their own way, else home.
void Back(ReferenceManager& refs, LevelManager& level);
}  // namespace LevelUI
