#pragma once
// Where the game's assets live: the source tree's assets/ folder, or KP_ASSETS_DIR when set.
#include <string>

namespace Assets {
const std::string& Root();
void SetRoot(const std::string& root);
std::string Path(const std::string& relative);
// Reads a whole file below the assets root; empty (and logged) when missing.
bool ReadText(const std::string& relative, std::string& out);
}  // namespace Assets
