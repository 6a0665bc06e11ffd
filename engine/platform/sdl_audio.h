#pragma once
// The sound device: 48 kHz stereo floats, filled on SDL's sound thread by the game's mixer.
#include <SDL.h>

#include <functional>

class SdlAudio {
public:
    using Source = std::function<void(float* out, int frames)>;
    static constexpr int kRate = 48000;

    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Ok() const { return device != 0; }
    void SetSource(Source source);
    void Pause(bool paused);
    // Runs `change` while the sound thread is held off.
    void WithLock(const std::function<void()>& change);

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID device = 0;
    Source source;
    bool audioStarted = false;
};
