#pragma once
// The layering as a rule on every #include of the game's folders: each folder includes only the
// folders below it (engine <- qzutils, audio <- core <- content <- screens, minigames; services
// over qzutils; app over all). A minigame includes no other minigame but for the two links the
// game names (parking -> minigames/driving_test, CCTV -> the face-paint tool in screens/), and
// only the engine reaches its platform layer (engine/platform/, SDL).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace include_rules {
namespace fs = std::filesystem;

inline const std::vector<std::string> kFolders{"engine", "qzutils", "audio", "core", "content", "screens", "minigames", "services", "app"};

// Path prefixes a file in `folder` (minigames/<name> for a minigame) may include.
inline std::vector<std::string> Allowed(const std::string& folder) {
    if (folder == "engine") return {"engine/"};
    if (folder == "qzutils") return {"engine/", "qzutils/"};
    if (folder == "audio") return {"engine/", "audio/"};
    if (folder == "core") return {"engine/", "audio/", "core/"};
    if (folder == "content") return {"engine/", "audio/", "core/", "content/"};
    if (folder == "services") return {"engine/", "qzutils/", "services/"};
    if (folder == "screens") return {"engine/", "qzutils/", "audio/", "core/", "content/", "services/", "screens/"};
    if (folder == "app") return {"engine/", "qzutils/", "audio/", "core/", "content/", "services/", "screens/", "minigames/", "app/"};
    std::vector<std::string> minigame{"engine/", "qzutils/", "audio/", "core/", "content/", folder + "/"};
    if (folder == "minigames/parking") minigame.push_back("minigames/driving_test/");
    if (folder == "minigames/cctv") minigame.push_back("screens/face_paint");
    return minigame;
}

// The folder a file belongs to, for its rules: "minigames/<name>" or its top folder.
inline std::string FolderOf(const std::string& relative) {
    const std::string top = relative.substr(0, relative.find('/'));
    if (top != "minigames") return top;
    const size_t second = relative.find('/', top.size() + 1);
    return second == std::string::npos ? top : relative.substr(0, second);
}

// Every forbidden include under `root` (a source tree), one line each: "file: includes x".
inline std::vector<std::string> ForbiddenIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const std::string& top : kFolders) {
        std::error_code ec;
        if (!fs::is_directory(root / top, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string folder = FolderOf(file);
            const bool platform = file.rfind("engine/platform/", 0) == 0;
            const bool inEngine = folder == "engine";
            const std::vector<std::string> allowed = Allowed(folder);
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[2];
                if (m[1] == "<") {
                    if (target.rfind("SDL", 0) == 0 && !platform)
                        found.push_back(file + ": includes <" + target + "> (SDL is the platform's)");
                    continue;
                }
                const std::string targetTop = target.substr(0, target.find('/'));
                if (std::find(kFolders.begin(), kFolders.end(), targetTop) == kFolders.end()) continue;  // its own folder's files
                if (target.rfind("engine/platform/", 0) == 0 && !inEngine) {
                    found.push_back(file + ": includes " + target + " (private to the engine)");
                    continue;
                }
                const bool ok =
                    std::any_of(allowed.begin(), allowed.end(), [&](const std::string& prefix) { return target.rfind(prefix, 0) == 0; });
                if (!ok) found.push_back(file + ": includes " + target);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}
}  // namespace include_rules
