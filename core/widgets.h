#pragma once
// The interface operations the game's rules need (texts, image fills and sprites, buttons,
// scroll positions, clip players, animator parameters), by scene object. Every call accepts an
// empty object and then does nothing, since most of these objects are optional scene parts.
// Kept as one seam so the rules do not depend on how the widgets are drawn.
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// Named animation clips on an object, and the length of each.
namespace Clips {
void Add(SceneObject& obj, const std::string& clip, float length, bool isDefault = false);
bool Has(SceneObject* obj, const std::string& clip);
float Length(SceneObject* obj, const std::string& clip);
// The clip the player starts with (the first added unless one is marked default).
float DefaultLength(SceneObject* obj);
void Play(SceneObject* obj, const std::string& clip);
// Names played on the object, oldest first (for tests and automation).
std::vector<std::string> Played(SceneObject* obj);
}  // namespace Clips

// Bool parameters of an animator that chooses its states by them.
namespace Animators {
void SetBool(SceneObject* obj, const std::string& parameter, bool value);
bool GetBool(SceneObject* obj, const std::string& parameter);
}  // namespace Animators

// What a widget object holds until the engine's widgets draw it.
class WidgetState : public Component {
public:
    std::string text;
    float fill = 1;
    SpritePtr sprite;
    bool imageEnabled = true;
    Color color{1, 1, 1, 1};
    bool interactable = true;
    float scroll = 1;
    std::function<void()> onClick;
};

class ClipTable : public Component {
public:
    struct Clip { std::string name; float length; };
    std::vector<Clip> clips;
    std::string defaultClip;
    std::vector<std::string> played;
    std::map<std::string, bool> bools;
};
