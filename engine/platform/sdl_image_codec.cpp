// Image decoding and PNG encoding through SDL2_image; needs no window or SDL_Init.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/image_codec.h"
#include "engine/log.h"

namespace {
// Shifts in one byte at a time, highest first: 0x01 0x02 gives 258. At most four bytes fit, and
// the caller checks that they exist.
uint32_t BigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Reads the size from the header first, so an oversized picture is turned away before its pixels
// are decoded. Every failure gives nullopt.
std::optional<Texture2D> DecodeRaw(const void* data, size_t size, int maxSide) {
    // SDL_RWFromConstMem takes its length as an int.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0;
    if (!ImageCodec::PeekSize(data, size, w, h)) {
        Log::Warning("ImageCodec: the bytes are not a PNG or JPEG picture ({} bytes)", size);
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        Log::Warning("ImageCodec: a {}x{} picture is outside the bounds we decode ({} a side)", w, h, maxSide);
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return std::nullopt;
    // The 1 hands the stream over: SDL_image closes it whether or not loading succeeds.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return std::nullopt;
    // Checked again on the decoded surface, as its size comes from the decoder and not from
    // PeekSize's own parsing.
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > maxSide || loaded->h > maxSide) {
        Log::Warning("ImageCodec: a {}x{} picture is outside the bounds we decode", loaded->w, loaded->h);
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is the layout the
    // texture keeps.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Texture2D image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be wider than width * 4, while the texture's
    // rows are packed.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(image.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}
}  // namespace

// Reads only header bytes and decodes nothing. Width and height are written only when it returns
// true.
bool ImageCodec::PeekSize(const void* data, size_t size, int& width, int& height) {
    const auto* p = static_cast<const uint8_t*>(data);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes, then the chunk's length and name 4 each, so width sits at 16
    // and height at 20; hence at least 24 bytes.
    if (size >= 24 && std::memcmp(p, kPng, 8) == 0 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        // Capped before the cast, so a field of 0xFFFFFFFF becomes a huge positive width and not a
        // negative one.
        width = static_cast<int>(std::min<uint32_t>(BigEndian(p + 16, 4), INT32_MAX));
        height = static_cast<int>(std::min<uint32_t>(BigEndian(p + 20, 4), INT32_MAX));
        return true;
    }
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    // JPEG: walk the marker segments to the first start-of-frame.
    size_t i = 2;
    while (i + 4 <= size) {
        if (p[i] != 0xFF) return false;
        uint8_t marker = p[i + 1];
        // Extra 0xFF bytes may pad the space before a marker; step over one and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        size_t length = BigEndian(p + i + 2, 2);
        // C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditioning).
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height is at offset 5 and width at 7, two bytes each, so nine bytes must be there.
            if (i + 9 > size) return false;
            height = static_cast<int>(BigEndian(p + i + 5, 2));
            width = static_cast<int>(BigEndian(p + i + 7, 2));
            return true;
        }
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2) return false;
        // Two more for the marker: a length of 16 at offset 2 leads to offset 20.
        i += 2 + length;
    }
    return false;
}

std::optional<Texture2D> ImageCodec::Decode(const std::vector<uint8_t>& bytes, int maxSide) {
    return DecodeRaw(bytes.data(), bytes.size(), maxSide);
}
std::optional<Texture2D> ImageCodec::Decode(const std::string& bytes, int maxSide) {
    return DecodeRaw(bytes.data(), bytes.size(), maxSide);
}

std::vector<uint8_t> ImageCodec::EncodeToPNG(const Texture2D& texture) {
    const int width = texture.width, height = texture.height;
    const auto& rgba = texture.rgba;
    // The surface below reads height rows of width * 4 bytes straight from this vector, so its
    // size must match exactly.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("ImageCodec: cannot encode an empty or malformed {}x{} image", width, height);
        return {};
    }
    // Borrows the texture's pixels without copying; freeing the surface leaves them alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    std::vector<uint8_t> out;
    // A write-only stream that appends to `out`, so the PNG is built in memory with no temporary
    // file.
    SDL_RWops* rw = SDL_AllocRW();
    struct Sink {
        std::vector<uint8_t>* out;
    };
    Sink sink{&out};
    rw->hidden.unknown.data1 = &sink;
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        auto* s = static_cast<Sink*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(ptr);
        s->out->insert(s->out->end(), p, p + size * num);
        // SDL counts whole objects here, not bytes.
        return num;
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<Sink*>(ctx->hidden.unknown.data1)->out->size());
    };
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    // The 1 closes the stream, which frees it through the close function above; `sink` and `out`
    // must live until then.
    int rc = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    // Whatever was written before the failure is dropped, so callers get a whole PNG or an empty
    // vector.
    if (rc != 0) {
        Log::Error("ImageCodec: PNG encoding failed: {}", SDL_GetError());
        return {};
    }
    return out;
}
