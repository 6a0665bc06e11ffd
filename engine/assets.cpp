/*
 * Settles once, on first use, which folders hold the game data and the voice clips, and answers
 * later path questions from that stored result. The candidate folders are tried in order for one
 * with settings.json, then the environment variables are laid over the result, so they win.
 * Reading a text file joins its relative path to the stored root and leaves the size cap to
 * BoundedFile. The check for missing data looks at the disk afresh on each call, using the stored
 * folders.
 */
#include "engine/assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/bounded_file.h"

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
    if (programDir.empty()) return false;
    std::error_code ec;
    // For a build folder /b, a program in /b/bin gives "bin" and counts as inside; one in /opt/bin
    // gives "../opt/bin", whose first part is "..", and does not.
    auto rel = fs::weakly_canonical(programDir, ec).lexically_relative(fs::weakly_canonical(KP_BUILD_DIR, ec));
    return !rel.empty() && *rel.begin() != "..";
}

// The candidates in order, the install folder always last; the first with settings.json is used.
std::vector<DataPlace> Places() {
    std::vector<DataPlace> places;
    std::string program = ProgramDirectory();
    if (!program.empty()) {
        std::string beside = fs::path(program + "/../share/kestrel-police").lexically_normal().string();
        places.push_back({beside, beside + "/voice", "beside the program"});
    }
    if (InBuildTree(program)) places.push_back({KP_ASSET_DIR, KP_BUILD_VOICE_DIR, "the build tree"});
    places.push_back({KP_INSTALL_DATA_DIR, std::string(KP_INSTALL_DATA_DIR) + "/voice", "the install folder"});
    return places;
}

bool HasSettings(const std::string& root) {
    std::error_code ec;
    return fs::is_regular_file(root + "/settings.json", ec);
}

bool HasWav(const std::string& dir) {
    std::error_code ec;
    // A folder that is missing or unreadable sets ec, which ends the loop without throwing and
    // counts as having no clips.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav") return true;
    return false;
}

struct Located {
    std::string root, voice, rootFrom, voiceFrom;
};

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset.
    return v && *v ? v : nullptr;
}

Located& Location() {
    // Runs on the first call only, so environment changes made after that do not move the folders.
    static Located located = [] {
        Located l;
        auto places = Places();
        // With nothing found the first place is named, so the error says where the data belongs.
        auto found = std::find_if(places.begin(), places.end(), [](const DataPlace& p) { return HasSettings(p.root); });
        // The install folder is always in the list, so front() has something to return.
        const DataPlace& use = found != places.end() ? *found : places.front();
        l.root = use.root;
        l.voice = use.voice;
        l.rootFrom = l.voiceFrom = use.what;
        // Taken without looking for settings.json; Problem() reports it if the file is not there.
        // The voice folder chosen above stays unless this one has clips.
        if (const char* env = Env("KP_ASSETS_DIR")) {
            l.root = env;
            l.rootFrom = "KP_ASSETS_DIR";
            // A data folder with clips of its own (an installed copy) carries them.
            if (HasWav(l.root + "/voice")) {
                l.voice = l.root + "/voice";
                l.voiceFrom = "KP_ASSETS_DIR";
            }
        }
        // Comes last, so it beats the voice folder of every other source.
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
// Moves the root alone; the voice folder stays as first settled.
void Assets::SetRoot(const std::string& root) { Location().root = root; }
std::string Assets::Path(const std::string& relative) { return Root() + "/" + relative; }
const std::string& Assets::VoiceDir() { return Location().voice; }

bool Assets::ReadText(const std::string& relative, std::string& out) {
    std::string why;
    return BoundedFile::Read(Path(relative), BoundedFile::kTextCap, out, why);
}

std::string Assets::Problem() {
    std::error_code ec;
    std::string missing;
    // Only the first thing missing is named, in the order settings, art, voices.
    if (!HasSettings(Root())) missing = Root() + "/settings.json";
    else if (!fs::is_directory(Path("art"), ec)) missing = Path("art");
    else if (!HasWav(VoiceDir())) missing = "voice clips (*.wav) in " + VoiceDir();
    if (missing.empty()) return {};
    std::string text = "the game's data is missing: no " + missing + ".";
    if (!Env("KP_ASSETS_DIR") && !Env("KP_VOICE_DIR")) {
        text += " Looked in:";
        for (auto& p : Places()) text += " " + p.root + " (" + p.what + ");";
        // Turns the ";" after the last place into the full stop of the sentence.
        text.back() = '.';
    }
    return text + " Reinstall the game, or point KP_ASSETS_DIR (and KP_VOICE_DIR) at its data.";
}

std::string Assets::Describe() {
    const Located& l = Location();
    return "game data " + l.root + " (" + l.rootFrom + "), voices " + l.voice + " (" + l.voiceFrom + ")";
}
