#pragma once
// The one audio source type the game code talks to. It keeps what the game asks of a source
// (clip, loop, mute, plays) and records each play in SoundLog, so tests can read what was heard
// where; the engine's mixer plays it on the desktop.
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"

class SoundSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    // Names the source in SoundLog when several share one object; the object's name otherwise.
    std::string label;

    void Play();
    void PlayOneShot(const AudioClipPtr& oneShot);
    void Stop();
    bool isPlaying() const;

private:
    int64_t playingUntilMicros = 0;
    bool loopingNow = false;
};

// What was played, in order: the source's object name, the clip's name, whether it was muted then.
struct SoundLog {
    struct Entry { std::string source, clip; bool muted; bool loop; };
    static std::vector<Entry>& Entries();
    static int Count(const std::string& clipName);
    static int CountOn(const std::string& source, const std::string& clipName);
    static void Clear() { Entries().clear(); }
};
