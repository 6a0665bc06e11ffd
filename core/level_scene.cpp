/*
 * Prepares the camera, the star and the "Level" object before a controller exists, then, once it
 * has been added, gives it its slot and builds the shared screens around it.
 */
#include "core/level_scene.h"

#include "core/level_ui.h"
#include "core/scene_kit.h"
#include "engine/audio_source.h"

namespace SceneKit {
LevelScene<SceneObject> BeginLevelObject() {
    ReferenceManager& refs = MainCamera();
    TransitionStar(refs);
    SceneObject& levelObject = SceneObject::Create("Level");
    levelObject.AddComponent<AudioSource>();
    refs.Level = levelObject;
    return {refs, levelObject};
}

void FinishLevel(ReferenceManager& refs, LevelManager& level, const Activity& activity) {
    level.slot = activity.slot;
    LevelUI::Build(refs, level);
}
}  // namespace SceneKit
