#include "engine/voice_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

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

std::string ProgramDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

AudioClip TrimSilence(const AudioClip& clip, float threshold, float keepSeconds) {
    AudioClip out = clip;
    int ch = std::max(1, clip.channels);
    int frames = clip.FrameCount();
    auto loud = [&](int f) {
        for (int c = 0; c < ch; ++c)
            if (std::abs(clip.samples[static_cast<size_t>(f * ch + c)]) >= threshold) return true;
        return false;
    };
    int first = 0, last = frames - 1;
    while (first < frames && !loud(first)) ++first;
    while (last >= first && !loud(last)) --last;
    if (first > last) {
        out.samples.clear();
        return out;
    }
    int keep = static_cast<int>(keepSeconds * static_cast<float>(clip.sampleRate));
    first = std::max(0, first - keep);
    last = std::min(frames - 1, last + keep);
    out.samples.assign(clip.samples.begin() + first * ch, clip.samples.begin() + (last + 1) * ch);
    return out;
}

namespace VoiceLines {
std::string Directory() {
    if (const char* env = std::getenv("KP_VOICE_DIR"); env && *env) return env;
    std::string beside = ProgramDirectory() + "/voice";
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return beside;
#ifdef KP_BUILD_VOICE_DIR
    return KP_BUILD_VOICE_DIR;
#else
    return beside;
#endif
}

AudioClipPtr Load(const std::string& id) {
    auto& cache = Cache();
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

void ClearCache() { Cache().clear(); }
}  // namespace VoiceLines
