#pragma once
// Spoken lines, made at build time by espeak-ng from assets/voice/lines.tsv into <id>.wav files
// in the voice folder that Assets::VoiceDir() finds. espeak-ng pads each line with
// silence at both ends; it is trimmed on loading, so a line starts when it is played.
#include <string>

#include "engine/audio_clip.h"

namespace VoiceLines {
// Cached; an unknown id or unsafe name logs an error and answers nullptr.
AudioClipPtr Load(const std::string& id);
// The folder searched (Assets::VoiceDir()).
std::string Directory();
void ClearCache();
}  // namespace VoiceLines

// The clip without its leading and trailing near-silence (below `threshold`), keeping a few
// milliseconds so the edges do not click.
AudioClip TrimSilence(const AudioClip& clip, float threshold = 0.01f, float keepSeconds = 0.01f);

// The clip at another sample rate, low-passed below the new rate's half first so nothing folds
// back as noise. The build stores the spoken lines at 16 kHz, which keeps speech clear.
AudioClip Resample(const AudioClip& clip, int sampleRate);
