#include "engine/audio_system.h"

#include "engine/time.h"
#include "engine/world.h"

namespace {
int64_t FramesAt(int64_t realMicros) { return realMicros * AudioMixer::kSampleRate / 1000000; }
}  // namespace

AudioSystem::AudioSystem() : framesDue(FramesAt(Time::RealMicros())) {}

AudioSystem* AudioSystem::Current() { return World::Exists() ? World::Get().GetSystem<AudioSystem>() : nullptr; }

void AudioSystem::SetDeviceAttached(bool attached) {
    deviceAttached = attached;
    framesDue = FramesAt(Time::RealMicros());
}

void AudioSystem::EndFrame() {
    audioMixer.SetApplicationPaused(World::Get().IsPaused());
    // Whole frames from the real clock, so no rounding builds up over a long run.
    int64_t due = FramesAt(Time::RealMicros());
    int64_t frames = due - framesDue;
    framesDue = due;
    if (!deviceAttached) audioMixer.Advance(frames);
}
