/*
 * Connects a scene component to the mixer of the current audio system, which it knows only by a
 * numeric id. The component keeps the master copy of its settings and hands them over with each
 * play and after each change, while voices and playing positions live in the mixer. The mixer is
 * looked up anew on each call, and without one the calls do nothing and the queries answer false
 * or 0. Disabling stops the sound; destruction also removes the source's entry.
 */
#include "engine/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_system.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

AudioSource::AudioSource() : id(AudioMixer::NewSourceId()) {}

// Delegates first so that the id is taken, then fills the settings without a push, as the mixer
// has no entry for a new source.
AudioSource::AudioSource(const Def& def) : AudioSource() {
    clip = def.clip;
    playOnAwake = def.playOnAwake;
    settings.volume = std::clamp(def.volume, 0.0f, 1.0f);
    settings.pitch = std::clamp(def.pitch, kMinPitch, kMaxPitch);
    settings.loop = def.loop;
    settings.mute = def.mute;
}

AudioSource::~AudioSource() {
    if (auto* m = Mixer()) m->RemoveSource(id);
}

AudioMixer* AudioSource::Mixer() const {
    auto* system = AudioSystem::Current();
    return system ? &system->mixer() : nullptr;
}

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: {} on \"{}\", which is disabled or inactive", what, sceneObject().name());
        return false;
    }
    return true;
}

void AudioSource::Play() {
    // A source without a clip returns quietly; the warning in CanPlay is for one that has a clip
    // but is disabled or inactive.
    if (!clip || !CanPlay("Play")) return;
    auto* m = Mixer();
    if (!m) return;
    if (!m->Play(id, clip, settings)) {
        Log::Warning("AudioSource: clip \"{}\" on \"{}\" holds no sound", clip->name, sceneObject().name());
        return;
    }
    // Recorded only once the mixer has accepted the clip, so the history holds no refused sounds.
    m->Record({sceneObject().name(), clip->name, Time::time(), false});
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource: PlayOneShot on \"{}\" without a clip", sceneObject().name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    auto* m = Mixer();
    if (!m) return;
    if (!m->PlayOneShot(id, oneShot, volumeScale, settings)) {
        Log::Warning("AudioSource: clip \"{}\" on \"{}\" holds no sound", oneShot->name, sceneObject().name());
        return;
    }
    m->Record({sceneObject().name(), oneShot->name, Time::time(), true});
}

void AudioSource::Stop() {
    if (auto* m = Mixer()) m->Stop(id);
}

bool AudioSource::isPlaying() const {
    auto* m = Mixer();
    return m && m->IsPlaying(id);
}

float AudioSource::time() const {
    auto* m = Mixer();
    return m ? static_cast<float>(m->MainTime(id)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (auto* m = Mixer()) m->SetMainTime(id, seconds);
}

void AudioSource::Push() {
    // The mixer ignores this before the first play. Nothing is lost, since Play and PlayOneShot
    // pass the whole settings.
    if (auto* m = Mixer()) m->SetSettings(id, settings);
}

void AudioSource::SetVolume(float v) {
    // NaN would pass straight through std::clamp. Infinity is caught here as well and becomes 1.
    if (!std::isfinite(v)) v = 1;
    settings.volume = std::clamp(v, 0.0f, 1.0f);
    Push();
}

void AudioSource::SetPitch(float p) {
    if (!std::isfinite(p)) p = 1;
    settings.pitch = std::clamp(p, kMinPitch, kMaxPitch);
    Push();
}

void AudioSource::SetMute(bool on) {
    settings.mute = on;
    Push();
}

void AudioSource::SetLoop(bool on) {
    settings.loop = on;
    Push();
}

void AudioSource::OnEnable() {
    // Starts from the beginning each time, because OnDisable has dropped the earlier voice.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
