#include "engine/assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string& RootRef() {
    static std::string root = [] {
        const char* env = std::getenv("KP_ASSETS_DIR");
        return std::string(env && *env ? env : KP_ASSET_DIR);
    }();
    return root;
}
}  // namespace

const std::string& Assets::Root() { return RootRef(); }
void Assets::SetRoot(const std::string& root) { RootRef() = root; }
std::string Assets::Path(const std::string& relative) { return RootRef() + "/" + relative; }

bool Assets::ReadText(const std::string& relative, std::string& out) {
    // A folder opens as a stream on Linux and would read as an empty file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Path(relative), ec)) return false;
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
