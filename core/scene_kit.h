#pragma once
// What every scene of the game starts with (the main camera with its ReferenceManager, which
// creates the progress singleton from the installed template, and the transition star), and the
// small builders the scenes lay their interface out with.
#include <functional>
#include <string>

#include "core/reference_manager.h"
#include "engine/audio_clip.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace SceneKit {
// The GameManager template every scene's ReferenceManager carries; installed by content/.
inline Prefab gameManagerTemplate;
// The other two persistent objects, made once by the boot scene; installed by content/.
inline Prefab soundManagerTemplate;
inline Prefab achievementsManagerTemplate;
// The interface's own sounds, installed by content/ with the synthesised effects.
struct InterfaceSounds {
    AudioClipPtr click, claim, fanfare, pop, whoosh, fail, ticking;
};
inline InterfaceSounds sounds;

// "Main Camera", tagged "MainCamera", with a Camera and a ReferenceManager.
ReferenceManager& MainCamera();
// A transition star with the clips "StartScene" and "ChangeScene", set on the holder.
SceneObject& TransitionStar(ReferenceManager& refs, float clipLength = 0.6f);

// A sprite of assets/art by name, or none (quietly) while the file is not there.
SpritePtr Art(const std::string& name);

// Draws the picture at the object's place in the world, behind the interface.
void AddWorldSprite(SceneObject& obj, const std::string& art);

// A root interface canvas; higher orders draw (and take touches) on top.
SceneObject& UICanvas(const std::string& name, int sortingOrder = 0, bool active = true);
// Interface elements placed from the parent's centre in canvas pixels (y up). An element with
// art takes the picture's own size unless a size is given.
SceneObject& Element(SceneObject& parent, const std::string& name, const std::string& art = {}, bool active = true, Vector2 at = {},
                     Vector2 size = {});
SceneObject& Label(SceneObject& parent, const std::string& name, const std::string& text, bool active = true, Vector2 at = {},
                   int fontSize = 48, Vector2 size = {900, 90});
SceneObject& ButtonElement(SceneObject& parent, const std::string& name, const std::string& art, std::function<void()> onClick,
                           Vector2 at = {}, Vector2 size = {});
// A bar: its back and, as the answer, the fill image that grows from the left.
SceneObject& Bar(SceneObject& parent, const std::string& backName, const std::string& fillName, const std::string& backArt,
                 const std::string& fillArt, Vector2 at = {});
}  // namespace SceneKit
