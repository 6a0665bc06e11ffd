#pragma once
// Owns the world's mixer. With a sound device attached (the desktop), the device callback calls
// mixer().Mix(); without one (headless), the end of every frame mixes that frame's worth of real
// time and throws it away, so clips end and isPlaying() turns false at the same moments.
// The application's pause (World::NotifyPause) pauses the mix.
// The device must be closed before the world, which owns this system, goes away.
#include <cstdint>

#include "engine/audio_mixer.h"
#include "engine/engine_system.h"

class AudioSystem : public EngineSystem {
public:
    AudioSystem();

    // The running world's system, or null when none is registered.
    static AudioSystem* Current();

    AudioMixer& mixer() { return audioMixer; }
    const AudioMixer& mixer() const { return audioMixer; }

    void SetDeviceAttached(bool attached);
    bool DeviceAttached() const { return deviceAttached; }

    void EndFrame() override;

private:
    AudioMixer audioMixer;
    int64_t framesDue = 0;  // output frames that real time so far has asked for
    bool deviceAttached = false;
};
