#pragma once
// Plays clips on its object through the world's mixer (engine/audio_mixer.h). Play() runs the
// source's clip as its main voice (restarting it); PlayOneShot() overlaps further clips. Stop(),
// disabling the source or deactivating its object stops every voice; a disabled source refuses
// to play. Mute keeps the voices running silently.
#include "engine/audio_clip.h"
#include "engine/audio_mixer.h"
#include "engine/component.h"

class AudioSource final : public Component {
public:
    struct Def {
        AudioClipPtr clip = nullptr;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool mute = false;
        bool playOnAwake = false;
    };

    static constexpr float kMinPitch = 0.5f;
    static constexpr float kMaxPitch = 2.0f;

    AudioSource();
    explicit AudioSource(const Def& def);
    ~AudioSource() override;

    AudioClipPtr clip;
    bool playOnAwake = false;  // play the clip each time the source becomes active

    void Play();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;
    // Seconds into the main voice's clip (0 when it is not playing); SetTime seeks.
    float time() const;
    void SetTime(float seconds);

    float volume() const { return settings.volume; }
    void SetVolume(float volume);  // 0..1
    float pitch() const { return settings.pitch; }
    void SetPitch(float pitch);  // clamped to 0.5..2
    bool mute() const { return settings.mute; }
    void SetMute(bool mute);
    bool loop() const { return settings.loop; }
    void SetLoop(bool loop);

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioMixer* Mixer() const;
    bool CanPlay(const char* what) const;
    void Push();

    AudioMixer::SourceId id;
    AudioMixer::SourceSettings settings;
};
