/*
 * Stores keyed animation tracks and timed events, and plays them onto a scene object and its
 * descendants. The Add functions build the tracks and keep keys and events sorted by time, which
 * sampling and length depend on. Apply samples each track at a time and hands the value to Write,
 * while FireEvents separately runs the callbacks in a time range. Nothing here advances time: the
 * caller supplies it.
 */
#include "engine/animation_clip.h"

#include <algorithm>

#include "engine/color_target.h"
#include "engine/scene_object.h"
#include "engine/sprite_target.h"
#include "engine/ui/rect_transform.h"

namespace {

// These properties have no halfway value, so Sample holds them from key to key instead of
// blending.
bool Steps(AnimatedProperty p) { return p == AnimatedProperty::Active || p == AnimatedProperty::Sprite; }

AnimatedValue Vec(Vector3 v) { return {{v.x, v.y, v.z, 0}, nullptr}; }
AnimatedValue Scalar(float f) { return {{f, 0, 0, 0}, nullptr}; }

}  // namespace

AnimatedValue AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    // Outside the keyed range the nearest end key holds. These two returns also ensure that the
    // search below finds a key with another before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time, so b lies after the moment and a lies at or
    // before it.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *after;
    const AnimationKey& a = *(after - 1);
    // The earlier key holds until the next is reached: with Active on at 0 and off at 2, time 1.9
    // still gives on.
    if (Steps(property)) return a.value;
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    AnimatedValue out;
    // Keys of 10 at 1 s and 20 at 3 s, sampled at 1.5 s, give t = 0.25 and 12.5. Rotation is
    // blended as a plain number, so 350 to 10 degrees turns back through 180 rather than taking
    // the short way.
    for (int i = 0; i < 4; ++i) out.v[i] = a.value.v[i] + (b.value.v[i] - a.value.v[i]) * t;
    return out;
}

float AnimationClip::Length() const {
    // A positive set length wins even when keys or events lie beyond it. Otherwise the latest key
    // or event decides: a last key at 1.5 and a last event at 2 give 2, and an empty clip gives 0.
    if (length > 0) return length;
    float last = 0;
    for (auto& track : tracks)
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    if (!events.empty()) last = std::max(last, events.back().time);
    return last;
}

AnimationClip& AnimationClip::AddKey(std::string_view path, AnimatedProperty property, float time, AnimatedValue value) {
    // Each pair of path and property has one track, created by its first key, so the order of
    // first keys is also the order in which Apply writes.
    auto track =
        std::find_if(tracks.begin(), tracks.end(), [&](const AnimationTrack& t) { return t.path == path && t.property == property; });
    if (track == tracks.end()) {
        tracks.push_back({std::string(path), property, {}});
        track = tracks.end() - 1;
    }
    time = std::max(0.0f, time);
    // Inserting after keys of equal time keeps them in the order added. Two keys at one moment
    // inside a track make a jump: the blend runs up to the first, and from that moment the second
    // counts.
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    track->keys.insert(at, {time, std::move(value)});
    return *this;
}

AnimationClip& AnimationClip::AddPositionKey(std::string_view path, float time, Vector3 p) {
    return AddKey(path, AnimatedProperty::LocalPosition, time, Vec(p));
}
AnimationClip& AnimationClip::AddScaleKey(std::string_view path, float time, Vector3 s) {
    return AddKey(path, AnimatedProperty::LocalScale, time, Vec(s));
}
AnimationClip& AnimationClip::AddRotationKey(std::string_view path, float time, float degrees) {
    return AddKey(path, AnimatedProperty::LocalRotation, time, Scalar(degrees));
}
AnimationClip& AnimationClip::AddColorKey(std::string_view path, float time, Color c) {
    return AddKey(path, AnimatedProperty::Color, time, {{c.r, c.g, c.b, c.a}, nullptr});
}
AnimationClip& AnimationClip::AddAlphaKey(std::string_view path, float time, float alpha) {
    return AddKey(path, AnimatedProperty::Alpha, time, Scalar(alpha));
}
AnimationClip& AnimationClip::AddActiveKey(std::string_view path, float time, bool active) {
    // On and off are stored as 1 and 0, which Write turns back with a threshold of 0.5.
    return AddKey(path, AnimatedProperty::Active, time, Scalar(active ? 1.0f : 0.0f));
}
AnimationClip& AnimationClip::AddSpriteKey(std::string_view path, float time, SpritePtr sprite) {
    return AddKey(path, AnimatedProperty::Sprite, time, {{0, 0, 0, 0}, std::move(sprite)});
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void(SceneObject&)> callback) {
    time = std::max(0.0f, time);
    // Events sharing a time fire in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time, [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, {time, std::move(callback)});
    return *this;
}

SceneObject* AnimationClip::ResolveTarget(SceneObject& root, std::string_view path) {
    // An empty path means the root itself; a path that finds nothing gives null, and Apply skips
    // that track.
    if (path.empty()) return &root;
    Transform* t = root.transform.Find(path);
    return t ? &t->sceneObject() : nullptr;
}

// Reads a property in the same layout Write takes, so a value read here can be written back. When
// the needed color or sprite component is missing it returns false and leaves out unchanged.
bool AnimationClip::Read(const SceneObject& target, AnimatedProperty property, AnimatedValue& out) {
    const Transform& tr = target.transform;
    switch (property) {
        case AnimatedProperty::LocalPosition:
            // An interface element is placed by its anchored position, so that is what moves.
            if (auto* rt = target.GetComponent<RectTransform>()) out = Vec(Vector3(rt->anchoredPosition));
            else out = Vec(tr.localPosition);
            return true;
        case AnimatedProperty::LocalScale: out = Vec(tr.localScale); return true;
        case AnimatedProperty::LocalRotation: out = Scalar(tr.localRotation); return true;
        // This is the object's own flag, which is also what SetActive changes, not whether its
        // parents are active.
        case AnimatedProperty::Active: out = Scalar(target.activeSelf() ? 1.0f : 0.0f); return true;
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha: {
            auto* c = target.GetComponent<ColorTarget>();
            if (!c) return false;
            Color col = c->GetColor();
            out = property == AnimatedProperty::Color ? AnimatedValue{{col.r, col.g, col.b, col.a}, nullptr} : Scalar(col.a);
            return true;
        }
        case AnimatedProperty::Sprite: {
            auto* s = target.GetComponent<SpriteTarget>();
            if (!s) return false;
            out = {{0, 0, 0, 0}, s->GetSprite()};
            return true;
        }
    }
    return false;
}

void AnimationClip::Write(SceneObject& target, AnimatedProperty property, const AnimatedValue& value) {
    Transform& tr = target.transform;
    const float* v = value.v;
    switch (property) {
        case AnimatedProperty::LocalPosition:
            // An interface element takes only x and y; z is dropped.
            if (auto* rt = target.GetComponent<RectTransform>()) rt->anchoredPosition = {v[0], v[1]};
            else tr.localPosition = {v[0], v[1], v[2]};
            break;
        case AnimatedProperty::LocalScale: tr.localScale = {v[0], v[1], v[2]}; break;
        case AnimatedProperty::LocalRotation: tr.localRotation = v[0]; break;
        case AnimatedProperty::Active: target.SetActive(v[0] >= 0.5f); break;
        case AnimatedProperty::Color:
            if (auto* c = target.GetComponent<ColorTarget>()) c->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case AnimatedProperty::Alpha:
            if (auto* c = target.GetComponent<ColorTarget>()) {
                // Only alpha is replaced, so the current red, green and blue survive. A Color
                // track for the same object that comes later in the list overwrites this alpha
                // with its own.
                Color col = c->GetColor();
                col.a = v[0];
                c->SetColor(col);
            }
            break;
        case AnimatedProperty::Sprite:
            if (auto* s = target.GetComponent<SpriteTarget>()) s->SetSprite(value.sprite);
            break;
    }
}

void AnimationClip::Apply(SceneObject& root, float time) const {
    // Length is never negative, so the clamp range is valid. Times past the end hold the final
    // pose; a looping caller must wrap the time itself.
    time = std::clamp(time, 0.0f, Length());
    for (auto& track : tracks) {
        // Sampling an empty track would give a default value, and writing that would disturb the
        // target.
        if (track.keys.empty()) continue;
        if (SceneObject* target = ResolveTarget(root, track.path)) Write(*target, track.property, track.Sample(time));
    }
}

void AnimationClip::FireEvents(SceneObject& root, float from, float to) const {
    // Copy the callbacks first: one may drop the last hold on this clip (a player rebuilt).
    std::vector<std::function<void(SceneObject&)>> due;
    // The range leaves out from and includes to, so steps 0 to 0.5 and 0.5 to 1 fire an event at
    // 0.5 once. An event at 0 fires only when from is below 0.
    for (auto& e : events)
        if (e.time > from && e.time <= to) due.push_back(e.callback);
    // From here on only the local list and root are used, because the clip itself may be gone
    // after any callback.
    for (auto& callback : due)
        if (callback) callback(root);
}
