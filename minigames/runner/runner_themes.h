#pragma once
// The places the chase runs through, each a complete course set: its floor spawner, its obstacle
// and star spawners, its three background layers and the water under the gaps. The town by day
// and the harbour at dusk; every set starts hidden and the level shows one.
#include <vector>

#include "engine/ref.h"
#include "engine/scene_object.h"

namespace RunnerThemes {
// The course's shape in the world (the camera shows 10 units from -5 to 5 vertically).
inline constexpr float kFloorTop = -2.6f;
// The runners stand clear of the controls, which are in the lower middle of each half.
inline constexpr float kOfficerX = -6.3f;
inline constexpr float kRobberX = 6.2f;
// Off the right of a 20:9 screen (half-width 11.1), where new things appear.
inline constexpr float kSpawnX = 13.5f;
// Off the left of it, where they go back to their pools.
inline constexpr float kKillX = -16;

// Both sets, hidden, in the order the level picks from.
std::vector<Ref<SceneObject>> Build();

// The town's three background layers under `parent`: the tutorial runs in front of them too.
void TownBackground(SceneObject& parent);
// A stretch of town pavement `tiles` platforms long, centred on its object, on the "Ground" layer.
void TownFloor(SceneObject& platform, int tiles);
}  // namespace RunnerThemes
