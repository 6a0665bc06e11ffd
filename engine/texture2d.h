#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the top), such as a downloaded advert
// picture shown by a RawImage. Code that changes the pixels of a picture already on screen calls
// MarkChanged(), and the renderer uploads it again before it next draws it.
#include <cstdint>
#include <vector>

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    uint64_t revision = 0;      // counts MarkChanged() calls

    void MarkChanged() { ++revision; }
};
