/*
 * Plays one named animation clip at a time on its object. Play picks a clip and resets the clock;
 * each Advance then moves the time, wraps or ends it, poses the object and fires the events in the
 * span just covered. The clip is remembered by its index in a list that is only added to or
 * replaced in place, so the index stays valid when clips are added.
 */
#include "engine/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"

namespace {
// CurrentClip() returns a reference, so the empty answer needs an object that outlives the call.
const std::string kEmpty;
// Float frame times add up a hair short of the length; count that as the end.
constexpr double kEndTolerance = 1e-5;
}  // namespace

void ClipPlayer::AddClip(AnimationClip clip) { AddClip(std::make_shared<const AnimationClip>(std::move(clip))); }

void ClipPlayer::AddClip(AnimationClipPtr clip) {
    if (!clip) return;
    if (Entry* e = FindEntry(clip->name)) {
        // A clip of the same name takes over the slot, keeping its speed and its index.
        e->clip = std::move(clip);
        return;
    }
    if (defaultClip.empty()) defaultClip = clip->name;
    clips.push_back({std::move(clip), 1});
}

const ClipPlayer::Entry* ClipPlayer::FindEntry(std::string_view name) const {
    for (auto& e : clips)
        if (e.clip->name == name) return &e;
    return nullptr;
}

ClipPlayer::Entry* ClipPlayer::FindEntry(std::string_view name) {
    return const_cast<Entry*>(static_cast<const ClipPlayer*>(this)->FindEntry(name));
}

bool ClipPlayer::HasClip(std::string_view name) const { return FindEntry(name) != nullptr; }
const std::string& ClipPlayer::DefaultClip() const { return defaultClip; }

void ClipPlayer::SetDefaultClip(std::string_view name) {
    if (!HasClip(name)) {
        Log::Warning("ClipPlayer: no clip \"{}\" on \"{}\" to make the default", name, sceneObject().name());
        return;
    }
    defaultClip = std::string(name);
}

bool ClipPlayer::Play() {
    if (defaultClip.empty()) {
        Log::Warning("ClipPlayer: \"{}\" has no clips to play", sceneObject().name());
        return false;
    }
    return Play(defaultClip);
}

bool ClipPlayer::Play(std::string_view name) {
    const Entry* e = FindEntry(name);
    if (!e) {
        Log::Warning("ClipPlayer: no clip \"{}\" on \"{}\"", name, sceneObject().name());
        return false;
    }
    current = static_cast<int>(e - clips.data());
    time = 0;
    // Lies before the start of the clip, so the first span given to FireEvents opens ahead of time
    // 0.
    eventsFrom = -1;
    // The first animation step after a start shows the first frame; time runs from the next.
    justStarted = true;
    playing = true;
    return true;
}

// The index and time are kept, so CurrentClip() still names the stopped clip.
void ClipPlayer::Stop() { playing = false; }

void ClipPlayer::Stop(std::string_view name) {
    if (IsPlaying(name)) playing = false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing && current >= 0 && clips[static_cast<size_t>(current)].clip->name == name;
}

const std::string& ClipPlayer::CurrentClip() const { return current >= 0 ? clips[static_cast<size_t>(current)].clip->name : kEmpty; }

float ClipPlayer::Length(std::string_view name) const {
    const Entry* e = FindEntry(name);
    if (!e) {
        Log::Warning("ClipPlayer: no clip \"{}\" on \"{}\"", name, sceneObject().name());
        return 0;
    }
    return e->clip->Length();
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    Entry* e = FindEntry(name);
    if (!e) {
        Log::Warning("ClipPlayer: no clip \"{}\" on \"{}\"", name, sceneObject().name());
        return;
    }
    // Negative speeds become 0, which holds the clip at its time while it still counts as playing.
    e->speed = std::max(0.0f, speed);
}

float ClipPlayer::Speed(std::string_view name) const {
    const Entry* e = FindEntry(name);
    return e ? e->speed : 0;
}

void ClipPlayer::OnEnable() {
    AnimatedComponent::OnEnable();
    // Every enable restarts the default clip from its beginning.
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void ClipPlayer::Advance(float seconds) {
    if (!playing || current < 0) return;
    // Hold the clip: an event may replace it on this player.
    AnimationClipPtr clip = clips[static_cast<size_t>(current)].clip;
    const double length = clip->Length();
    // The clock is a double, and the speed is read on each step, so SetSpeed acts on a clip
    // already running.
    if (!justStarted) time += static_cast<double>(seconds) * clips[static_cast<size_t>(current)].speed;
    justStarted = false;

    double from = eventsFrom;
    bool wrapped = false;
    if (time >= length - kEndTolerance) {
        // A looping clip of zero length ends like any other, as fmod by zero would give NaN.
        if (clip->loop && length > 0) {
            time = std::fmod(time, length);
            // A time a hair short of the length is left unchanged by fmod, so it is moved to the
            // start by hand: with length 1, 0.999995 becomes 0.
            if (time >= length - kEndTolerance) time = 0;
            wrapped = true;
        } else {
            time = length;
            playing = false;
        }
    }
    // Stored before any event fires, because an event may call Play and reset these fields;
    // writing later would undo that. The calls below use local copies for the same reason.
    eventsFrom = time;

    SceneObject& root = sceneObject();
    const float at = static_cast<float>(time);
    clip->Apply(root, at);
    // A wrap covers two spans. With length 1 and a step from 0.9 to 1.25, events fire from 0.9 to
    // 1, then from -1 to 0.25.
    if (wrapped) {
        clip->FireEvents(root, static_cast<float>(from), static_cast<float>(length));
        from = -1;
    }
    clip->FireEvents(root, static_cast<float>(from), at);
}
