#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio_mixer.h"

// One second of output with 32 looping voices at different pitches and clip rates: the mixer's
// budget is 50 ms of one core for this (the device asks for it in 512-frame blocks).
static void BM_Mix32PitchedVoicesOneSecond(benchmark::State& state) {
    AudioMixer mixer;
    std::vector<AudioClipPtr> clips;
    for (int rate : {22050, 44100, 48000}) {
        for (int channels : {1, 2}) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = "Tone";
            clip->sampleRate = rate;
            clip->channels = channels;
            clip->samples.resize(static_cast<size_t>(rate * channels) * 2);
            for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<float>(i % 200) / 400.0f - 0.25f;
            clips.push_back(clip);
        }
    }
    for (int v = 0; v < 32; ++v) {
        AudioMixer::SourceSettings settings{.volume = 0.5f, .pitch = 0.5f + 1.5f * static_cast<float>(v) / 31, .loop = true};
        mixer.Play(static_cast<AudioMixer::SourceId>(v + 1), clips[static_cast<size_t>(v) % clips.size()], settings);
    }
    constexpr int kBlock = 512;
    std::vector<float> out(kBlock * AudioMixer::kChannels);
    for (auto _ : state) {
        for (int done = 0; done < AudioMixer::kSampleRate; done += kBlock)
            mixer.Mix(out.data(), std::min(kBlock, AudioMixer::kSampleRate - done));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.VoiceCount());
}
BENCHMARK(BM_Mix32PitchedVoicesOneSecond)->Unit(benchmark::kMillisecond);
