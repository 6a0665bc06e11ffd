#pragma once
// Picture files to textures and back: PNG or JPEG in, PNG out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/texture2d.h"

namespace ImageCodec {
// Pictures from outside are bounded so a hostile file cannot take all memory.
constexpr int kMaxSide = 8192;

// The picture's size from its PNG or JPEG header, read before anything is decoded; false for
// other bytes.
bool PeekSize(const void* data, size_t size, int& width, int& height);
// Empty when the bytes are not a PNG or JPEG picture, or when its header says it is larger than
// maxSide on a side: the size is checked before decoding, so a hostile header never makes us
// allocate the picture it claims.
std::optional<Texture2D> Decode(const std::vector<uint8_t>& bytes, int maxSide = kMaxSide);
std::optional<Texture2D> Decode(const std::string& bytes, int maxSide = kMaxSide);
// Empty (and logged) when the texture is empty or encoding failed.
std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
}  // namespace ImageCodec
