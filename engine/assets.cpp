#include "engine/assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct DataPlace {
    std::string root;
    std::string voice;
    const char* what;
};

std::string ProgramDirectory() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Inside the build tree the program was made in (the program itself, tests, benchmarks).
bool InBuildTree(const std::string& programDir) {
#ifdef KP_BUILD_DIR
    std::error_code ec;
    fs::path build = fs::weakly_canonical(KP_BUILD_DIR, ec);
    fs::path here = fs::weakly_canonical(programDir, ec);
    auto rel = here.lexically_relative(build);
    return !programDir.empty() && !rel.empty() && *rel.begin() != "..";
#else
    (void)programDir;
    return false;
#endif
}

// The candidates in order; the first that has settings.json is the data.
std::vector<DataPlace> Places() {
    std::vector<DataPlace> places;
    std::string program = ProgramDirectory();
    if (!program.empty()) {
        std::string beside = fs::path(program + "/../share/kestrel-police").lexically_normal().string();
        places.push_back({beside, beside + "/voice", "beside the program"});
    }
#if defined(KP_ASSET_DIR) && defined(KP_BUILD_VOICE_DIR)
    if (InBuildTree(program)) places.push_back({KP_ASSET_DIR, KP_BUILD_VOICE_DIR, "the build tree"});
#endif
#ifdef KP_INSTALL_DATA_DIR
    places.push_back({KP_INSTALL_DATA_DIR, std::string(KP_INSTALL_DATA_DIR) + "/voice", "the install folder"});
#endif
    return places;
}

bool HasSettings(const std::string& root) {
    std::error_code ec;
    return fs::is_regular_file(root + "/settings.json", ec);
}

bool HasWav(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav") return true;
    return false;
}

struct Located {
    std::string root, voice, rootFrom, voiceFrom;
};

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

Located& Location() {
    static Located located = [] {
        Located l;
        auto places = Places();
        const DataPlace* found = nullptr;
        for (auto& p : places)
            if (HasSettings(p.root)) {
                found = &p;
                break;
            }
        // With nothing found the first place is named, so the error says where it should be.
        const DataPlace fallback = places.empty() ? DataPlace{"assets", "voice", "the current folder"} : places.front();
        const DataPlace& use = found ? *found : fallback;
        l.root = use.root;
        l.voice = use.voice;
        l.rootFrom = l.voiceFrom = use.what;
        if (const char* env = Env("KP_ASSETS_DIR")) {
            l.root = env;
            l.rootFrom = "KP_ASSETS_DIR";
            // A data folder with clips of its own (an installed copy) carries them.
            if (HasWav(l.root + "/voice")) {
                l.voice = l.root + "/voice";
                l.voiceFrom = "KP_ASSETS_DIR";
            }
        }
        if (const char* env = Env("KP_VOICE_DIR")) {
            l.voice = env;
            l.voiceFrom = "KP_VOICE_DIR";
        }
        return l;
    }();
    return located;
}

}  // namespace

const std::string& Assets::Root() { return Location().root; }
void Assets::SetRoot(const std::string& root) { Location().root = root; }
std::string Assets::Path(const std::string& relative) { return Root() + "/" + relative; }
const std::string& Assets::VoiceDir() { return Location().voice; }

bool Assets::ReadText(const std::string& relative, std::string& out) {
    // A folder opens as a stream on Linux and would read as an empty file.
    std::error_code ec;
    if (!fs::is_regular_file(Path(relative), ec)) return false;
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string Assets::Problem() {
    std::error_code ec;
    std::string missing;
    if (!HasSettings(Root())) missing = Root() + "/settings.json";
    else if (!fs::is_directory(Path("art"), ec)) missing = Path("art");
    else if (!HasWav(VoiceDir())) missing = "voice clips (*.wav) in " + VoiceDir();
    if (missing.empty()) return {};
    std::string text = "the game's data is missing: no " + missing + ".";
    if (!Env("KP_ASSETS_DIR") && !Env("KP_VOICE_DIR")) {
        text += " Looked in:";
        for (auto& p : Places()) text += " " + p.root + " (" + p.what + ");";
        text.back() = '.';
    }
    return text + " Reinstall the game, or point KP_ASSETS_DIR (and KP_VOICE_DIR) at its data.";
}

std::string Assets::Describe() {
    const Located& l = Location();
    return "game data " + l.root + " (" + l.rootFrom + "), voices " + l.voice + " (" + l.voiceFrom + ")";
}
