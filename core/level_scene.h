#pragma once
// Begins a minigame's scene, the one way every level scene starts: the main camera with its
// ReferenceManager and the transition star, the object named "Level" carrying the controller
// (with the audio source the base plays on), the controller's slot from the activity table, and
// the shared level screens (countdown bar, home, captions, try-again, well done, rank-up banner,
// alerts). The scene then adds its own pieces and interface:
//
//     auto [refs, level] = SceneKit::BeginLevel<LevelManager_Runner>(ActivityId::Runner);
//     level.OverallTime = 60;
#include "core/activities.h"
#include "core/level_manager.h"
#include "core/reference_manager.h"
#include "engine/scene_object.h"

namespace SceneKit {
template <typename Controller>
struct LevelScene {
    ReferenceManager& refs;
    Controller& level;
};

// The two halves of BeginLevel: the camera, the star and the empty "Level" object; then the
// controller's slot and the shared screens.
LevelScene<SceneObject> BeginLevelObject();
void FinishLevel(ReferenceManager& refs, LevelManager& level, const Activity& activity);

template <typename Controller>
LevelScene<Controller> BeginLevel(ActivityId id) {
    LevelScene<SceneObject> begun = BeginLevelObject();
    Controller& level = begun.level.AddComponent<Controller>();
    FinishLevel(begun.refs, level, Activities::Get(id));
    return {begun.refs, level};
}
}  // namespace SceneKit
