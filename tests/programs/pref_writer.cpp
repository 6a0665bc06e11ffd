// Writes generation after generation of keys and saves, until killed. Used to show that a save
// killed half-way leaves every key at its old or its new value.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/preference_store.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pref_writer FILE KEYS\n");
        return 2;
    }
    Log::SetConsole(false);
    SqlitePreferenceStore store(argv[1]);
    int keys = std::atoi(argv[2]);
    int generation = store.GetInt("generation", 0);
    for (;;) {
        ++generation;
        for (int k = 0; k < keys; ++k) {
            store.SetInt("int " + std::to_string(k), generation);
            store.SetString("text " + std::to_string(k), "generation " + std::to_string(generation));
        }
        store.SetInt("generation", generation);
        if (!store.Save()) return 1;
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}
