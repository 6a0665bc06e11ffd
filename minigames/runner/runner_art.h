#pragma once
// Where the chase's pictures draw among each other, back to front, and how one is put in the
// world.
#include <string>

#include "core/scene_kit.h"
#include "engine/render/sprite_renderer.h"

namespace RunnerArt {
inline constexpr int kSkyOrder = -40, kSunOrder = -35, kFarOrder = -30, kNearOrder = -20, kWaterOrder = -10, kPlatformOrder = 10,
                     kObstacleOrder = 20, kStarOrder = 30, kRobberOrder = 40, kOfficerOrder = 50, kEffectOrder = 60;

// A picture under `parent` at `at`, drawn at `order`.
inline SceneObject& Picture(SceneObject& parent, const std::string& name, const std::string& art, Vector3 at, int order, float scale = 1) {
    SceneObject& o = SceneKit::WorldPicture(&parent, name, art, at, scale);
    if (auto* sprite = o.GetComponent<SpriteRenderer>()) sprite->sortingOrder = order;
    return o;
}
}  // namespace RunnerArt
