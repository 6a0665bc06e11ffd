/*
 * Loads spoken lines by id, trims them and keeps them in a cache shared by the whole process. Load
 * goes from the cache to the id check, the file check, LoadWav and TrimSilence, and stores just
 * the clips that pass them all. Resample stands apart from that path and converts a clip's rate
 * with a filter computed once per fractional position.
 */
#include "engine/voice_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numeric>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/wav.h"

namespace {
std::map<std::string, AudioClipPtr>& Cache() {
    static std::map<std::string, AudioClipPtr> cache;
    return cache;
}

// Ids become file names: letters, digits and _ only, so no id can leave the folder.
bool SafeId(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}
}  // namespace

AudioClip TrimSilence(const AudioClip& clip, float threshold, float keepSeconds) {
    // Copying the clip first carries its rate, channels and other fields over; the samples alone
    // are replaced.
    AudioClip out = clip;
    int ch = std::max(1, clip.channels);
    int frames = clip.FrameCount();
    // A frame counts as loud when one of its channels reaches the threshold, so the channels are
    // cut at the same place.
    auto loud = [&](int f) {
        for (int c = 0; c < ch; ++c)
            if (std::abs(clip.samples[static_cast<size_t>(f * ch + c)]) >= threshold) return true;
        return false;
    };
    int first = 0, last = frames - 1;
    while (first < frames && !loud(first)) ++first;
    while (last >= first && !loud(last)) --last;
    // A silent or empty clip ends here with no samples.
    if (first > last) {
        out.samples.clear();
        return out;
    }
    // At 16000 Hz the default 0.01 seconds keeps 160 frames at each end, limited to what the clip
    // holds.
    int keep = static_cast<int>(keepSeconds * static_cast<float>(clip.sampleRate));
    first = std::max(0, first - keep);
    last = std::min(frames - 1, last + keep);
    out.samples.assign(clip.samples.begin() + first * ch, clip.samples.begin() + (last + 1) * ch);
    return out;
}

AudioClip Resample(const AudioClip& clip, int sampleRate) {
    AudioClip out = clip;
    out.sampleRate = sampleRate;
    out.samples.clear();
    const int ch = std::max(1, clip.channels);
    const int frames = clip.FrameCount();
    if (frames == 0 || sampleRate <= 0 || clip.sampleRate <= 0) return out;
    const long long in = clip.sampleRate, to = sampleRate;
    // A windowed sinc: its cut-off below both rates' halves, 16 zero crossings each side.
    const double cutoff = std::min(1.0, static_cast<double>(to) / static_cast<double>(in)) * 0.95;
    // A lower cut-off widens the filter: 48000 to 16000 gives a cut-off of about 0.317 and 51
    // frames each side, while raising the rate gives 0.95 and 17.
    const int half = static_cast<int>(std::ceil(16.0 / cutoff));
    const auto outFrames = static_cast<int>(static_cast<long long>(frames) * to / in);
    out.samples.reserve(static_cast<size_t>(outFrames) * static_cast<size_t>(ch));
    // An output frame falls between two input frames at one of to / gcd fractions, so the taps
    // are worked out once for each fraction rather than for every frame.
    const long long phases = to / std::gcd(in, to);
    std::vector<std::vector<double>> taps(static_cast<size_t>(phases));
    auto tapsFor = [&](long long rem) -> const std::vector<double>& {
        // The remainder is a multiple of the gcd, so this division is exact. From 16000 to 48000
        // there are 3 phases, and a remainder of 16000 picks number 1.
        std::vector<double>& t = taps[static_cast<size_t>(rem * phases / to)];
        if (!t.empty()) return t;
        constexpr double kPi = 3.14159265358979323846;
        const double frac = static_cast<double>(rem) / static_cast<double>(to);
        // One tap more on the right, because the output point lies between base and base + 1. The
        // window reaches zero at half + 1.
        for (int j = -half; j <= half + 1; ++j) {
            const double d = j - frac;
            const double x = d * cutoff;
            const double sinc = x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            t.push_back(sinc * (0.5 + 0.5 * std::cos(kPi * d / (half + 1))));
        }
        return t;
    };
    for (int o = 0; o < outFrames; ++o) {
        // Integer positions in 64 bits do not build up rounding error over a long clip. From 16000
        // to 48000, output frame 4 gives base 1 and a fraction of 1/3.
        const long long position = o * in;
        const long long base = position / to;
        const std::vector<double>& t = tapsFor(position % to);
        for (int c = 0; c < ch; ++c) {
            double sum = 0, weights = 0;
            for (int j = -half; j <= half + 1; ++j) {
                const long long i = base + j;
                if (i < 0 || i >= frames) continue;
                const double w = t[static_cast<size_t>(j + half)];
                sum += w * clip.samples[static_cast<size_t>(i * ch + c)];
                weights += w;
            }
            // Dividing by the weights actually used keeps the level steady, also at the clip's
            // ends where some taps have no input frame.
            out.samples.push_back(static_cast<float>(weights != 0 ? sum / weights : 0.0));
        }
    }
    return out;
}

namespace VoiceLines {
std::string Directory() { return Assets::VoiceDir(); }

AudioClipPtr Load(const std::string& id) {
    auto& cache = Cache();
    // The lookup may come before the id check because just checked ids are ever stored. Failures
    // are not stored, so a missing line is looked for and logged again on the next call.
    if (auto it = cache.find(id); it != cache.end()) return it->second;
    if (!SafeId(id)) {
        Log::Error("VoiceLines: \"{}\" is not a voice line id", id);
        return nullptr;
    }
    std::string path = Directory() + "/" + id + ".wav";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("VoiceLines: no line \"{}\" (looked for {})", id, path);
        return nullptr;
    }
    // A damaged file: LoadWav says what is wrong with it.
    AudioClipPtr raw = LoadWav(path);
    if (!raw) return nullptr;
    auto trimmed = std::make_shared<AudioClip>(TrimSilence(*raw));
    trimmed->name = id;
    cache[id] = trimmed;
    return trimmed;
}

// Clips still held elsewhere live on through their shared pointers; the next Load reads the file
// again.
void ClearCache() { Cache().clear(); }
}  // namespace VoiceLines
