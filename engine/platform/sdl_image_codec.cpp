// Image decoding and PNG encoding through SDL2_image; needs no window or SDL_Init.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/image_codec.h"
#include "engine/log.h"

namespace {
std::optional<Texture2D> DecodeRaw(const void* data, size_t size) {
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return std::nullopt;
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > ImageCodec::kMaxSide || loaded->h > ImageCodec::kMaxSide) {
        Log::Warning("ImageCodec: a {}x{} picture is outside the bounds we decode", loaded->w, loaded->h);
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Texture2D image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(image.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}
}  // namespace

std::optional<Texture2D> ImageCodec::Decode(const std::vector<uint8_t>& bytes) { return DecodeRaw(bytes.data(), bytes.size()); }
std::optional<Texture2D> ImageCodec::Decode(const std::string& bytes) { return DecodeRaw(bytes.data(), bytes.size()); }

std::vector<uint8_t> ImageCodec::EncodeToPNG(const Texture2D& texture) {
    const int width = texture.width, height = texture.height;
    const auto& rgba = texture.rgba;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("ImageCodec: cannot encode an empty or malformed {}x{} image", width, height);
        return {};
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    std::vector<uint8_t> out;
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
    int rc = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        Log::Error("ImageCodec: PNG encoding failed: {}", SDL_GetError());
        return {};
    }
    return out;
}
