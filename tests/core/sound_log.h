#pragma once
// Reads the mixer's record of what started on which source object.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "engine/audio_system.h"
#include "engine/harness.h"
#include "engine/time.h"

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

// Plays on for `seconds` and names each spoken line that began while another was still being
// said ("b over a"): two voices at once are lost on a child.
inline std::vector<std::string> SpokenOverEachOther(Harness& h, float seconds) {
    std::vector<std::string> over;
    AudioSystem* audio = AudioSystem::Current();
    SoundManager* sm = SoundManager::instance;
    if (!audio || !sm || !sm->DialogueAudio) return {"no sound manager to listen to"};
    auto spoken = [&] {
        std::vector<std::string> lines;
        for (const auto& r : audio->mixer().History())
            if (r.source == sm->DialogueAudio->sceneObject().name()) lines.push_back(r.clip);
        return lines;
    };
    std::vector<std::string> before = spoken();
    for (int64_t frames = Time::ToMicros(seconds) / Harness::kFrameMicros; frames > 0; --frames) {
        const bool talking = sm->DialogueAudio->isPlaying();
        h.Step();
        std::vector<std::string> now = spoken();
        // A line started while one was playing, or two started on the same frame.
        for (size_t i = before.size(); i < now.size(); ++i)
            if (i > 0 && (talking || i > before.size())) over.push_back(now[i] + " over " + now[i - 1]);
        before = std::move(now);
    }
    return over;
}
}  // namespace SoundLog
