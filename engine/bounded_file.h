#pragma once
// Reading a whole file that comes from outside (art, settings, scripts) without trusting it: only
// a regular file is read, and only up to a size cap, so a folder, a FIFO, a device such as
// /dev/zero or a runaway file cannot hang the game or fill its memory.
#include <cstddef>
#include <string>

namespace BoundedFile {
constexpr size_t kTextCap = 1 << 20;  // settings, scripts, text resources: far past any real one
constexpr size_t kArtCap = 8 << 20;   // one SVG picture

// The whole file into `out`; false with `error` saying why (not a regular file, larger than
// `maxBytes`, unreadable). Never blocks on a FIFO.
bool Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error);
}  // namespace BoundedFile
