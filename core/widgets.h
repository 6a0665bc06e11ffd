#pragma once
// The interface operations the game's rules need (texts, image fills and sprites, buttons,
// scroll positions, clip players, animator parameters), by scene object, over the engine's
// widgets. Every call accepts an empty object and then does nothing, since most of these objects
// are optional scene parts; a setter adds the widget it needs, a getter never does.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/sprite.h"

class SceneObject;

namespace Widgets {
void SetText(SceneObject* obj, const std::string& text);
std::string GetText(SceneObject* obj);
void SetFill(SceneObject* obj, float fill);
float GetFill(SceneObject* obj);
void SetSprite(SceneObject* obj, SpritePtr sprite);
SpritePtr GetSprite(SceneObject* obj);
void SetImageEnabled(SceneObject* obj, bool on);
bool ImageEnabled(SceneObject* obj);
void SetColor(SceneObject* obj, Color color);
Color GetColor(SceneObject* obj);
void SetInteractable(SceneObject* obj, bool on);
bool Interactable(SceneObject* obj);
// Click bindings of a button; Click presses it (only while interactable).
void SetOnClick(SceneObject* obj, std::function<void()> onClick);
bool Click(SceneObject* obj);
// Vertical scroll position, 0 at the bottom, 1 at the top.
void SetScroll(SceneObject* obj, float position);
float GetScroll(SceneObject* obj);
// Shows or hides an object that may be empty.
void Show(SceneObject* obj, bool on);
}  // namespace Widgets

// Null-safe helpers over an object's ClipPlayer and Animator, since many of these objects are
// optional parts of a scene.
namespace Clips {
// Adds a clip (a plain timed one, or one with tracks) to the object's clip player, making one.
void Add(SceneObject& obj, const std::string& clip, float length, bool isDefault = false);
void Add(SceneObject& obj, AnimationClip clip, bool isDefault = false);
bool Has(SceneObject* obj, const std::string& clip);
// The clip's length, or 0 when the object or the clip is missing.
float Length(SceneObject* obj, const std::string& clip);
float DefaultLength(SceneObject* obj);
void Play(SceneObject* obj, const std::string& clip);
// The clip playing or last played, "" before any.
std::string Current(SceneObject* obj);
}  // namespace Clips

namespace Animators {
void SetBool(SceneObject* obj, const std::string& parameter, bool value);
bool GetBool(SceneObject* obj, const std::string& parameter);
}  // namespace Animators
