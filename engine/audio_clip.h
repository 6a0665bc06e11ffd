#pragma once
// Decoded PCM: interleaved float samples in [-1, 1] at any rate, mono or stereo.
#include <memory>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    int channels = 1;
    std::vector<float> samples;  // interleaved when stereo

    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float Length() const { return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.0f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
