#pragma once
// Where the game's data lives: art/, resources/, settings.json and the voice clips.
// Looked for in this order: KP_ASSETS_DIR (and KP_VOICE_DIR for the clips); ../share/kestrel-police
// from the program (an installed or unpacked copy); the source and build trees when the program
// runs from the build tree it was made in; the folder the build would install to.
#include <string>

namespace Assets {
const std::string& Root();
void SetRoot(const std::string& root);
std::string Path(const std::string& relative);
// Reads a whole file below the assets root; false when missing.
bool ReadText(const std::string& relative, std::string& out);

// The folder of the spoken lines' <id>.wav files.
const std::string& VoiceDir();
// Empty when the data looks usable; otherwise what is missing and every place looked in.
std::string Problem();
// Where each folder came from, for the log's first line.
std::string Describe();
}  // namespace Assets
