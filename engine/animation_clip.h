#pragma once
// A keyframed animation built in scene code. Each track keys one property of an object found by a
// path below the animated object ("" is the object itself, "Arm/Hand" a descendant). Values are
// linear between keys and held before the first and after the last; the active flag and the
// sprite step. Callbacks can be placed at times on the clip.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/sprite.h"

class SceneObject;

enum class AnimatedProperty { LocalPosition, LocalScale, LocalRotation, Color, Alpha, Active, Sprite };

// One sampled value: position and scale use x y z, rotation and alpha the first slot, colour
// r g b a, the active flag 0 or 1; the sprite its pointer.
struct AnimatedValue {
    float v[4] = {0, 0, 0, 0};
    SpritePtr sprite;
};

struct AnimationKey {
    float time = 0;
    AnimatedValue value;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // sorted by time

    AnimatedValue Sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::function<void(SceneObject& animated)> callback;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float lengthSeconds, bool looping = false)
        : name(std::move(clipName)), length(lengthSeconds), loop(looping) {}

    std::string name;
    float length = 0;  // 0: the time of the last key or event
    bool loop = false;

    float Length() const;

    AnimationClip& AddPositionKey(std::string_view path, float time, Vector3 localPosition);
    AnimationClip& AddScaleKey(std::string_view path, float time, Vector3 localScale);
    AnimationClip& AddRotationKey(std::string_view path, float time, float degrees);
    // Colour and alpha go to the target's ColorTarget component (engine/color_target.h).
    AnimationClip& AddColorKey(std::string_view path, float time, Color color);
    AnimationClip& AddAlphaKey(std::string_view path, float time, float alpha);
    AnimationClip& AddActiveKey(std::string_view path, float time, bool active);
    // The sprite goes to the target's SpriteTarget component (engine/sprite_target.h).
    AnimationClip& AddSpriteKey(std::string_view path, float time, SpritePtr sprite);
    AnimationClip& AddEvent(float time, std::function<void(SceneObject& animated)> callback);

    const std::vector<AnimationTrack>& Tracks() const { return tracks; }
    const std::vector<AnimationEvent>& Events() const { return events; }

    // Sets every track's value at `time` (clamped to the clip) on `root` and its descendants.
    // A missing target or a target without the needed component is skipped.
    void Apply(SceneObject& root, float time) const;
    // Calls the events with from < time <= to; a negative `from` takes in the events at 0.
    void FireEvents(SceneObject& root, float from, float to) const;

    static SceneObject* ResolveTarget(SceneObject& root, std::string_view path);
    // Reads or writes one property; false when the target cannot carry it.
    static bool Read(const SceneObject& target, AnimatedProperty property, AnimatedValue& out);
    static void Write(SceneObject& target, AnimatedProperty property, const AnimatedValue& value);

private:
    AnimationClip& AddKey(std::string_view path, AnimatedProperty property, float time, AnimatedValue value);

    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;
