#pragma once
// Plays named animation clips on its object, one at a time. A non-looping clip stops at its end
// and leaves its last frame applied; a looping one runs until stopped or replaced.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/animation_system.h"

class ClipPlayer final : public AnimatedComponent {
public:
    // Play the default clip each time the object becomes active.
    bool playAutomatically = false;

    // A clip of the same name replaces the old one. The first clip added is the default.
    void AddClip(AnimationClip clip);
    void AddClip(AnimationClipPtr clip);
    bool HasClip(std::string_view name) const;
    const std::string& DefaultClip() const;
    void SetDefaultClip(std::string_view name);

    // Starts the clip from its beginning, replacing whatever played. An unknown name logs a
    // warning, changes nothing and answers false.
    bool Play(std::string_view name);
    bool Play();  // the default clip
    void Stop();
    void Stop(std::string_view name);  // only if that clip is the one playing
    bool IsPlaying() const { return playing; }
    bool IsPlaying(std::string_view name) const;
    const std::string& CurrentClip() const;  // the clip playing or last played; "" before any
    float PlaybackTime() const { return static_cast<float>(time); }

    // Seconds at speed 1; an unknown name logs a warning and answers 0.
    float Length(std::string_view name) const;
    // Per-clip playback rate (1 = as built, 0 = frozen); kept across plays.
    void SetSpeed(std::string_view name, float speed);
    float Speed(std::string_view name) const;

    void Advance(float seconds) override;
    void OnEnable() override;

private:
    struct Entry {
        AnimationClipPtr clip;
        float speed = 1;
    };
    const Entry* FindEntry(std::string_view name) const;
    Entry* FindEntry(std::string_view name);

    std::vector<Entry> clips;
    std::string defaultClip;
    int current = -1;
    double time = 0;
    double eventsFrom = -1;
    bool justStarted = false;
    bool playing = false;
};
