#pragma once
// Picture files to textures and back: PNG or JPEG in, PNG out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/texture2d.h"

namespace ImageCodec {
// Pictures from outside are bounded so a hostile file cannot take all memory.
constexpr int kMaxSide = 8192;

// Empty when the bytes are not a picture we read, or larger than kMaxSide on a side.
std::optional<Texture2D> Decode(const std::vector<uint8_t>& bytes);
std::optional<Texture2D> Decode(const std::string& bytes);
// Empty (and logged) when the texture is empty or encoding failed.
std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
}  // namespace ImageCodec
