#pragma once
// Reads the mixer's record of what started on which source object.
#include <algorithm>
#include <string>

#include "engine/audio_system.h"

namespace SoundLog {
inline int CountOn(const std::string& source, const std::string& clip) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return 0;
    auto history = audio->mixer().History();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const AudioMixer::PlayRecord& r) {
        return (source.empty() || r.source == source) && r.clip == clip;
    }));
}
inline int Count(const std::string& clip) { return CountOn("", clip); }
}  // namespace SoundLog
