#pragma once
// A decoded picture: 8-bit RGBA rows from the top. Decoding takes PNG or JPEG; encoding writes PNG.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Image {
    // Pictures from outside are bounded so a hostile file cannot take all memory.
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    // Empty when the bytes are not a picture we read or it is larger than kMaxSide.
    static std::optional<Image> Decode(const std::vector<uint8_t>& bytes);
    static std::optional<Image> Decode(const std::string& bytes);
    // Empty (and logged) when the image is empty or encoding failed.
    std::vector<uint8_t> EncodeToPNG() const;
};
