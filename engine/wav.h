#pragma once
// WAV files into clips: PCM of 8, 16, 24 or 32 bits, 32-bit float and 8-bit mu-law, mono or
// stereo, any rate (the mixer resamples). A missing, broken or unsupported file logs an error and answers null.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio_clip.h"

// The clip is named after the file without folder or extension.
AudioClipPtr LoadWav(const std::string& path);
AudioClipPtr LoadWavFromMemory(const uint8_t* data, size_t size, std::string_view name);

// 16-bit PCM, or mu-law: half the bytes, the same clarity for speech (the shipped voice lines).
enum class WavEncoding { Pcm16, MuLaw };
// Writes the clip (samples clamped to [-1, 1]); false, logged, when the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip, WavEncoding encoding = WavEncoding::Pcm16);
