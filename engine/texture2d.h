#pragma once
// A decoded picture in memory (RGBA, 8 bits a channel, rows from the top), such as a downloaded
// advert picture shown by a RawImage.
#include <cstdint>
#include <vector>

struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};
