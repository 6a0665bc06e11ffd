#pragma once
// Our small mixer: every playing voice summed into 48 kHz interleaved stereo floats. Each audio
// source has settings (volume, pitch, mute, loop) and voices: one main voice (Play) and any
// number of one-shots that overlap it. A voice reads its clip at pitch * clipRate / 48000 clip
// frames per output frame with linear interpolation, so any clip rate plays at the right speed.
//
// Threads: the game thread calls everything; Mix() may run on the device's callback thread at
// the same time. One mutex guards the voices; the game thread only holds it for a few
// instructions, and a change shows from the next mixed block.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_clip.h"

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 64;
    static constexpr size_t kHistoryLimit = 4096;

    using SourceId = uint64_t;

    struct SourceSettings {
        float volume = 1;
        float pitch = 1;
        bool mute = false;
        bool loop = false;  // the main voice only; one-shots never loop
    };

    // What started where and when, for tests and the automation's state dump.
    struct PlayRecord {
        std::string source;  // the source's object name
        std::string clip;
        float time = 0;  // game seconds (Time::time()) when it started
        bool oneShot = false;
    };

    // A process-wide unique id for a new source.
    static SourceId NewSourceId();

    // Game thread. A clip without samples or with a bad rate is refused (false).
    bool Play(SourceId source, AudioClipPtr clip, const SourceSettings& settings);
    bool PlayOneShot(SourceId source, AudioClipPtr clip, float volumeScale, const SourceSettings& settings);
    void SetSettings(SourceId source, const SourceSettings& settings);
    void Stop(SourceId source);          // every voice of the source
    void RemoveSource(SourceId source);  // stops it and forgets its settings
    bool IsPlaying(SourceId source) const;
    double MainTime(SourceId source) const;  // seconds into the main voice's clip; 0 without one
    void SetMainTime(SourceId source, double seconds);
    int VoiceCount() const;

    void SetPaused(bool paused);  // the game's own pause of all sound
    bool Paused() const;
    void SetApplicationPaused(bool paused);  // the app is in the background
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    void Record(PlayRecord record);
    std::vector<PlayRecord> History() const;
    void ClearHistory();

    // Any thread: writes `frames` stereo frames (2 * frames floats) of the mix, in [-1, 1].
    // Paused, it writes silence and the voices keep their places.
    void Mix(float* out, int frames);
    // Mixes and discards `frames` frames: what a headless run does instead of a device.
    void Advance(int64_t frames);
    int64_t MixedFrames() const;

private:
    struct Voice {
        SourceId source = 0;
        AudioClipPtr clip;
        // In clip frames, 32.32 fixed point: a sum of float steps drifts, and a clip of N frames
        // at pitch p must end after exactly ceil(N / step) output frames.
        uint64_t position = 0;
        float volumeScale = 1;
        bool oneShot = false;
        bool done = false;
    };

    void MixLocked(float* out, int frames);
    void MixVoice(Voice& voice, const SourceSettings& settings, float* out, int frames) const;
    void MakeRoom();
    static bool Playable(const AudioClipPtr& clip);

    mutable std::mutex mutex;
    std::vector<Voice> voices;
    std::unordered_map<SourceId, SourceSettings> sources;
    // A ring once full: the oldest slot is written over in place, so a steady frame that plays a
    // sound allocates nothing (a deque took a new block every few records).
    std::vector<PlayRecord> history;
    size_t historyOldest = 0;
    std::vector<float> scratch;
    int64_t mixedFrames = 0;
    float masterVolume = 1;
    bool paused = false;
    bool applicationPaused = false;
};
