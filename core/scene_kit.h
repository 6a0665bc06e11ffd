#pragma once
// What every scene of the game starts with (the main camera with its ReferenceManager, which
// creates the progress singleton from the installed template, and the transition star), and the
// element helpers every scene is built with: pictures in the interface and in the world, labels,
// buttons, bars, captions, pulses and voice lines. A level scene begins with BeginLevel
// (core/level_scene.h).
#include <functional>
#include <string>
#include <vector>

#include "core/reference_manager.h"
#include "engine/animation_clip.h"
#include "engine/audio_clip.h"
#include "engine/math.h"
#include "engine/sprite.h"

class Component;
class SpriteRenderer;

namespace SceneKit {
// The GameManager template every scene's ReferenceManager carries; installed by content/.
inline Prefab gameManagerTemplate;
// The other two persistent objects, made once by the boot scene; installed by content/.
inline Prefab soundManagerTemplate;
inline Prefab achievementsManagerTemplate;
// The interface's own sounds, installed by content/ with the synthesised effects.
struct InterfaceSounds {
    AudioClipPtr click, claim, fanfare, pop, whoosh, fail, ticking, blip;
};
inline InterfaceSounds sounds;

// "Main Camera", tagged "MainCamera", with a Camera and a ReferenceManager.
ReferenceManager& MainCamera();
// A transition star with the clips "StartScene" and "ChangeScene", set on the holder.
SceneObject& TransitionStar(ReferenceManager& refs, float clipLength = 0.6f);

// A sprite of assets/art by name (a missing file logs an error and draws a placeholder); an
// empty name is no picture.
SpritePtr Art(const std::string& name);

// Draws the picture at the object's place in the world, behind the interface; higher orders
// draw on top.
SpriteRenderer& AddWorldSprite(SceneObject& obj, const std::string& art, int sortingOrder = 0, Color tint = Color::White());
// A world object with that picture (none for an empty art name), at a local position under the
// parent (the scene's root for none), with a uniform scale.
SceneObject& WorldPicture(SceneObject* parent, const std::string& name, const std::string& art, Vector3 at = {}, float scale = 1,
                          bool active = true);

// A root interface canvas; higher orders draw (and take touches) on top.
SceneObject& UICanvas(const std::string& name, int sortingOrder = 0, bool active = true);
// Interface elements placed from the parent's centre in canvas pixels (y up). An element with
// art takes the picture's own size unless a size is given.
SceneObject& Element(SceneObject& parent, const std::string& name, const std::string& art = {}, bool active = true, Vector2 at = {},
                     Vector2 size = {});
// A picture at its own shape inside its rectangle that lets touches through (a hint, a sign).
SceneObject& Picture(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, Vector2 size);
SceneObject& Label(SceneObject& parent, const std::string& name, const std::string& text, bool active = true, Vector2 at = {},
                   int fontSize = 48, Vector2 size = {900, 90});
SceneObject& ButtonElement(SceneObject& parent, const std::string& name, const std::string& art, std::function<void()> onClick,
                           Vector2 at = {}, Vector2 size = {});
// Anchors of a parent's rectangle an element is placed from (its `at`), for corners and edges.
inline constexpr Vector2 kCentre{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1}, kBottomRight{1, 0};
SceneObject& Anchor(SceneObject& element, Vector2 anchor);
// A label's light look, white with a dark edge, for text on pictures and dark panels.
SceneObject& LightText(SceneObject& label);
// A written instruction: a plate at the top of the parent with the text on it, hidden until
// shown. With a voice line id it also speaks the line each time it shows.
SceneObject& Caption(SceneObject& parent, const std::string& name, const std::string& text, const std::string& voiceLine = {},
                     Vector2 at = {0, -330});
// A bar: its back and, as the answer, the fill image that grows from the left.
SceneObject& Bar(SceneObject& parent, const std::string& backName, const std::string& fillName, const std::string& backArt,
                 const std::string& fillArt, Vector2 at = {});

// A scale pulse 1 -> peak -> 1 on the object at `path` ("" for the clip player's own object),
// peaking half-way unless told when.
AnimationClip Pulse(const std::string& name, float length, float peak, bool loop = false, const std::string& path = {}, float peakAt = -1);

// A voice line of assets/voice/lines.tsv by id (an unknown id logs an error and answers none).
AudioClipPtr Voice(const std::string& id);
// Speaks a line on the sound manager's dialogue source after `wait` seconds: at the first moment
// from then that no line said this way overlaps, once a line the game says at its own moment
// has ended (a few seconds later at most), so two voices never talk at once. Said at once when
// it can be, else by a routine of `on` (not heard if `on` goes first). Silent while effects are
// muted or without a line.
void Say(Component& on, const AudioClipPtr& line, float wait = 0);
// Speaks one line of a list, picked at random (an empty list logs a warning and is silent).
void SayOneOf(Component& on, const std::vector<AudioClipPtr>& lines, const char* listName, float wait = 0);
}  // namespace SceneKit
