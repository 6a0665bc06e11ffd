#pragma once
// Templates of the persistent objects, configured with the game's data.
#include "core/scene_kit.h"
#include "engine/scene_object.h"

namespace GameTemplates {
Prefab GameManagerTemplate();
Prefab SoundManagerTemplate();
Prefab AchievementsManagerTemplate();
// The interface's own sounds, synthesised.
SceneKit::InterfaceSounds InterfaceSounds();
// The synthesised sounds every run wants at once: the interface's, then the menu's music.
std::vector<std::string> StartSounds();
// Hands the three templates, the officer's rig and the interface sounds to the scenes.
void Install();
}  // namespace GameTemplates
