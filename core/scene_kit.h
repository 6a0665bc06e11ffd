#pragma once
// What every scene of the game starts with: the main camera with its ReferenceManager (which
// creates the progress singleton from the installed template) and the transition star.
#include <functional>
#include <string>

#include "core/reference_manager.h"
#include "engine/sprite.h"
#include "engine/scene_object.h"

namespace SceneKit {
// The GameManager template every scene's ReferenceManager carries; installed by content/.
inline Prefab gameManagerTemplate;
// The other two persistent objects, made once by the boot scene; installed by content/.
inline Prefab soundManagerTemplate;
inline Prefab achievementsManagerTemplate;

// "Main Camera", tagged "MainCamera", with a Camera and a ReferenceManager.
ReferenceManager& MainCamera();
// A transition star with the clips "StartScene" and "ChangeScene", set on the holder.
SceneObject& TransitionStar(ReferenceManager& refs, float clipLength = 0.6f);
// A sprite of assets/art by name, or none (quietly) while the file is not there yet.
SpritePtr Art(const std::string& name);
// A child object: an interface element with a sprite, a text, or a button with its action.
SceneObject& Element(SceneObject& parent, const std::string& name, const std::string& art = {}, bool active = true);
SceneObject& Label(SceneObject& parent, const std::string& name, const std::string& text, bool active = true);
SceneObject& ButtonElement(SceneObject& parent, const std::string& name, const std::string& art, std::function<void()> onClick);
}  // namespace SceneKit
