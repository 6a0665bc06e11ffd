#pragma once
// What every fuzz target shares: the input as text, as a file for readers that take a path
// (written to a scratch folder of the run), and a quiet log, since bad input logs on purpose.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/log.h"

namespace Fuzz {
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        Log::SetConsole(false);
        char pattern[] = "/tmp/kp-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// The input written to `name` in the scratch folder; answers its path.
inline std::string AsFile(const uint8_t* data, size_t size, const std::string& name) {
    std::string path = ScratchFolder() + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
}  // namespace Fuzz
