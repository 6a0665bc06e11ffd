#pragma once
// WAV files into clips: PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo, any rate
// (the mixer resamples). A missing, broken or unsupported file logs an error and answers null.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio_clip.h"

// The clip is named after the file without folder or extension.
AudioClipPtr LoadWav(const std::string& path);
AudioClipPtr LoadWavFromMemory(const uint8_t* data, size_t size, std::string_view name);
