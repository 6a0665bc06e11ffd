// A damaged progress file: the store opens it or moves it aside, never crashes, and a fresh
// store that takes its place saves.
#include <filesystem>

#include "engine/preference_store.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = Fuzz::ScratchFolder() + "/store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Fuzz::AsFile(data, size, "store/progress.db");
    SqlitePreferenceStore store(folder + "/progress.db");
    store.GetInt("Current Stars");
    store.SetInt("Current Stars", 1);
    store.Save();
    return 0;
}
