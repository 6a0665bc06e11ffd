/*
 * Keeps a list of playing voices and a table of settings per source, and adds the voices together
 * into stereo blocks. Starting a sound stores the source's settings and appends a voice; each
 * mixed block then looks the settings up again, moves every voice along its clip and drops those
 * that have ended. A device's Mix and a headless Advance go through the same locked step, so
 * voices progress alike in both. The mutex covers all of this state, and the private mixing and
 * room-making helpers expect the caller to hold it already.
 */
#include "engine/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

AudioMixer::SourceId AudioMixer::NewSourceId() {
    // Counting starts at 1, so 0, the default in Voice, is not handed out as a source.
    static std::atomic<SourceId> next{1};
    return next++;
}

namespace {
// A position holds the whole clip frame in its upper 32 bits and the fraction of a frame in its
// lower 32.
constexpr int kFractionBits = 32;
constexpr double kOne = 4294967296.0;  // 1 << kFractionBits
constexpr float kOneOver = 1.0f / 4294967296.0f;
constexpr uint64_t kFractionMask = (uint64_t{1} << kFractionBits) - 1;
}  // namespace

bool AudioMixer::Playable(const AudioClipPtr& clip) { return clip && clip->sampleRate > 0 && clip->channels > 0 && clip->FrameCount() > 0; }

// Keeps a runaway caller (a one-shot every frame) from growing the mix without bound: the
// oldest one-shot, or failing that the oldest voice, gives way.
void AudioMixer::MakeRoom() {
    // Called with the mutex held, just before a push, so the list ends at kMaxVoices at most.
    // Voices are appended as they start, so the first match is the oldest.
    if (static_cast<int>(voices.size()) < kMaxVoices) return;
    auto oldest = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.oneShot; });
    voices.erase(oldest != voices.end() ? oldest : voices.begin());
}

bool AudioMixer::Play(SourceId source, AudioClipPtr clip, const SourceSettings& settings) {
    if (!Playable(clip)) return false;
    std::lock_guard lock(mutex);
    sources[source] = settings;
    // Only the old main voice goes; one-shots play on. Doing this before MakeRoom lets a restart
    // reuse its own slot instead of pushing out another sound.
    std::erase_if(voices, [&](const Voice& v) { return v.source == source && !v.oneShot; });
    MakeRoom();
    voices.push_back({source, std::move(clip), 0, 1, false, false});
    return true;
}

bool AudioMixer::PlayOneShot(SourceId source, AudioClipPtr clip, float volumeScale, const SourceSettings& settings) {
    if (!Playable(clip)) return false;
    std::lock_guard lock(mutex);
    sources[source] = settings;
    MakeRoom();
    // A negative scale becomes 0. There is no upper limit here; the clamp on the finished mix
    // catches the excess.
    voices.push_back({source, std::move(clip), 0, std::max(0.0f, volumeScale), true, false});
    return true;
}

void AudioMixer::SetSettings(SourceId source, const SourceSettings& settings) {
    std::lock_guard lock(mutex);
    // Entries are made by Play and PlayOneShot alone, so settings for a source that has not played
    // yet are ignored.
    auto it = sources.find(source);
    if (it != sources.end()) it->second = settings;
}

void AudioMixer::Stop(SourceId source) {
    std::lock_guard lock(mutex);
    std::erase_if(voices, [&](const Voice& v) { return v.source == source; });
}

void AudioMixer::RemoveSource(SourceId source) {
    std::lock_guard lock(mutex);
    std::erase_if(voices, [&](const Voice& v) { return v.source == source; });
    sources.erase(source);
}

bool AudioMixer::IsPlaying(SourceId source) const {
    std::lock_guard lock(mutex);
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.source == source && !v.done; });
}

double AudioMixer::MainTime(SourceId source) const {
    std::lock_guard lock(mutex);
    for (auto& v : voices)
        if (v.source == source && !v.oneShot && !v.done) return static_cast<double>(v.position) / kOne / v.clip->sampleRate;
    return 0;
}

void AudioMixer::SetMainTime(SourceId source, double seconds) {
    std::lock_guard lock(mutex);
    for (auto& v : voices)
        if (v.source == source && !v.oneShot && !v.done)
            v.position =
                static_cast<uint64_t>(std::clamp(seconds * v.clip->sampleRate, 0.0, static_cast<double>(v.clip->FrameCount())) * kOne);
}

int AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(voices.size());
}

void AudioMixer::SetPaused(bool on) {
    std::lock_guard lock(mutex);
    paused = on;
}

bool AudioMixer::Paused() const {
    std::lock_guard lock(mutex);
    return paused;
}

void AudioMixer::SetApplicationPaused(bool on) {
    std::lock_guard lock(mutex);
    applicationPaused = on;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex);
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex);
    return masterVolume;
}

void AudioMixer::Record(PlayRecord record) {
    std::lock_guard lock(mutex);
    // A long session must not grow this for ever; tests read far fewer.
    if (history.size() < kHistoryLimit) {
        // Its whole room at once, so filling it does not reallocate in a steady frame either.
        if (history.capacity() < kHistoryLimit) history.reserve(kHistoryLimit);
        history.push_back(std::move(record));
        return;
    }
    // Once full, the oldest record is overwritten and the next slot becomes the oldest.
    history[historyOldest] = std::move(record);
    historyOldest = (historyOldest + 1) % kHistoryLimit;
}

std::vector<AudioMixer::PlayRecord> AudioMixer::History() const {
    std::lock_guard lock(mutex);
    // Oldest first: after 4098 records historyOldest is 2, so slots 2 to 4095 come before slots 0
    // and 1. Until the ring has filled, the index is 0 and the second part is empty.
    std::vector<PlayRecord> inOrder(history.begin() + static_cast<std::ptrdiff_t>(historyOldest), history.end());
    inOrder.insert(inOrder.end(), history.begin(), history.begin() + static_cast<std::ptrdiff_t>(historyOldest));
    return inOrder;
}

void AudioMixer::ClearHistory() {
    std::lock_guard lock(mutex);
    history.clear();
    // Must go back to 0 with the clear, or History() would start beyond the end of the empty
    // vector.
    historyOldest = 0;
}

int64_t AudioMixer::MixedFrames() const {
    std::lock_guard lock(mutex);
    return mixedFrames;
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Voices are added onto the buffer, so it has to start at zero; this is also the silence that
    // a paused mix returns.
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex);
    MixLocked(out, frames);
}

void AudioMixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex);
    // Nothing would be heard or moved, so a long stretch is just counted, as MixLocked would count
    // it.
    if (voices.empty() || paused || applicationPaused) {
        mixedFrames += frames;
        return;
    }
    constexpr int kBlock = 1024;
    // After the first call the size stays the same and this allocates nothing. A request for 2500
    // frames is mixed as 1024, 1024 and 452.
    scratch.resize(static_cast<size_t>(kBlock) * kChannels);
    while (frames > 0) {
        int n = static_cast<int>(std::min<int64_t>(frames, kBlock));
        std::fill(scratch.begin(), scratch.begin() + n * kChannels, 0.0f);
        MixLocked(scratch.data(), n);
        frames -= n;
    }
}

void AudioMixer::MixLocked(float* out, int frames) {
    mixedFrames += frames;
    if (paused || applicationPaused || voices.empty()) return;
    for (auto& v : voices) {
        auto it = sources.find(v.source);
        if (it == sources.end()) {
            // Marked and erased after the loop, because erasing here would upset the iteration.
            v.done = true;
            continue;
        }
        MixVoice(v, it->second, out, frames);
    }
    std::erase_if(voices, [](const Voice& v) { return v.done; });
    // Clamped after all voices are in, so loud ones can still be offset by others: 0.8 + 0.7 - 0.6
    // gives 0.9, not 0.4.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixVoice(Voice& v, const SourceSettings& s, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const int count = clip.FrameCount();
    // The frame count is an int, below 2^31, so the shifted value stays below 2^63 and fits.
    const uint64_t end = static_cast<uint64_t>(count) << kFractionBits;
    const bool loop = s.loop && !v.oneShot;
    // Rounded up, so a clip never runs a frame past its end.
    const double rate = static_cast<double>(std::clamp(s.pitch, 0.5f, 2.0f)) * clip.sampleRate / kSampleRate;
    // A 24000 Hz clip at pitch 1 advances half a frame per output frame, so 100 clip frames last
    // 200 output frames.
    const uint64_t step = static_cast<uint64_t>(std::ceil(rate * kOne));
    const float gain = s.mute ? 0.0f : masterVolume * std::clamp(s.volume, 0.0f, 1.0f) * v.volumeScale;
    uint64_t pos = v.position;

    if (gain == 0) {
        // Silent (muted or at zero volume) still moves on, so a clip unmuted later is in place.
        pos += step * static_cast<uint64_t>(frames);
    } else {
        const float* data = clip.samples.data();
        const int ch = clip.channels;
        // A mono clip feeds its one channel to both sides; channels after the second are not read.
        const int right = ch > 1 ? 1 : 0;
        for (int i = 0; i < frames; ++i) {
            if (pos >= end) {
                if (!loop) break;
                // The remainder keeps the fraction past the end, so a loop does not lose time at
                // the seam.
                pos %= end;
            }
            int i0 = static_cast<int>(pos >> kFractionBits);
            // On the last frame a loop blends towards frame 0 for a smooth join, while other
            // voices hold the last sample rather than read past the data.
            int i1 = i0 + 1 < count ? i0 + 1 : (loop ? 0 : i0);
            float f = static_cast<float>(pos & kFractionMask) * kOneOver;
            const float* a = data + static_cast<size_t>(i0) * ch;
            const float* b = data + static_cast<size_t>(i1) * ch;
            // With samples 0.2 and 0.6 and a fraction of 0.25, the value is 0.3 before gain.
            out[2 * i] += (a[0] + (b[0] - a[0]) * f) * gain;
            out[2 * i + 1] += (a[right] + (b[right] - a[right]) * f) * gain;
            pos += step;
        }
    }
    // Checked at the end of the block too, so a finished voice is dropped in this same block and a
    // looping position is stored within the clip.
    if (pos >= end) {
        if (loop) pos %= end;
        else v.done = true;
    }
    v.position = pos;
}
