#include "engine/platform/sdl_sprite_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/svg_raster.h"

namespace {
// Pages use the output's own pixel layout so copies need no conversion (much faster in software).
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

std::vector<uint32_t> ToArgb(const std::vector<uint8_t>& rgba) {
    std::vector<uint32_t> out(rgba.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint32_t>(rgba[i * 4 + 3]) << 24 | static_cast<uint32_t>(rgba[i * 4]) << 16 |
                 static_cast<uint32_t>(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
    return out;
}

int PageSizeFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Small pages waste little when a scene needs few pictures; big pictures get their own.
    int size = 1024;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        size = std::min({size, info.max_texture_width, info.max_texture_height});
    return size;
}
}  // namespace

SdlSpriteAtlas::SdlSpriteAtlas(SDL_Renderer* r) : renderer(r), pageSize(PageSizeFor(r)), packer(pageSize) {}

SdlSpriteAtlas::~SdlSpriteAtlas() { Clear(); }

void SdlSpriteAtlas::Clear() {
    for (auto* t : pages)
        if (t) SDL_DestroyTexture(t);
    for (auto* t : ownTextures) SDL_DestroyTexture(t);
    pages.clear();
    ownTextures.clear();
    entries.clear();
    packer.Clear();
}

void SdlSpriteAtlas::SetPixelScale(float scale) {
    if (std::abs(scale - pixelScale) < 1e-4f) return;
    Clear();
    pixelScale = scale;
    ++generation;
}

SDL_Texture* SdlSpriteAtlas::PageTexture(int page, int width, int height) {
    while (static_cast<int>(pages.size()) <= page) pages.push_back(nullptr);
    auto& t = pages[static_cast<size_t>(page)];
    if (!t) {
        t = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!t) {
            Log::Error("Atlas: cannot make a {}x{} texture: {}", width, height, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A fresh page is transparent everywhere, gaps included.
        std::vector<uint8_t> clear(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), width * 4);
    }
    return t;
}

void SdlSpriteAtlas::Prepare(const Sprite& sprite, float rasterScale) {
    if (sprite.missing) return;
    Key key{sprite.name, sprite.pixelsPerUnit};
    // Bounded so that no scale asks for a picture bigger than a few screens.
    float scale = std::clamp(rasterScale, 0.02f, 8.0f);
    if (sprite.pixelWidth * scale > 4096 || sprite.pixelHeight * scale > 4096)
        scale = 4096 / std::max(sprite.pixelWidth, sprite.pixelHeight);
    auto it = entries.find(key);
    // Drawn before at a size close enough: keep it (a slot is never moved or freed mid-scene).
    if (it != entries.end() && (it->second.failed || it->second.scale >= scale * 0.8f)) return;

    std::string error;
    std::string path = Assets::Path("art/" + (sprite.cut ? sprite.cut->source : sprite.name) + ".svg");
    RasterImage image = sprite.cut ? RasteriseSvgCut(path, *sprite.cut, scale, error) : RasteriseSvg(path, scale, error);
    Entry entry;
    entry.scale = scale;
    if (image.Empty()) {
        Log::Error("Atlas: \"{}\" {}; drawn as a placeholder", path, error);
        entry.failed = true;
        entries[key] = entry;
        return;
    }
    // A big opaque picture (a backdrop) is copied without blending: far cheaper in software.
    bool opaque = image.width * image.height >= 256 * 256;
    for (size_t i = 3; opaque && i < image.rgba.size(); i += 4) opaque = image.rgba[i] == 255;
    if (opaque) {
        SDL_Texture* t = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_UpdateTexture(t, nullptr, ToArgb(image.rgba).data(), image.width * 4);
            ownTextures.push_back(t);
            entry.region = {t, 0, 0, 1, 1, image.width, image.height, true};
            entries[key] = entry;
            return;
        }
    }
    AtlasSlot slot = packer.Place(image.width, image.height);
    bool own = packer.IsOversized(slot.page);
    int tw = own ? image.width : pageSize, th = own ? image.height : pageSize;
    SDL_Texture* page = PageTexture(slot.page, tw, th);
    if (!page) {
        entry.failed = true;
        entries[key] = entry;
        return;
    }
    SDL_Rect dst{slot.x, slot.y, image.width, image.height};
    SDL_UpdateTexture(page, &dst, ToArgb(image.rgba).data(), image.width * 4);
    entry.region = {page,
                    static_cast<float>(slot.x) / static_cast<float>(tw),
                    static_cast<float>(slot.y) / static_cast<float>(th),
                    static_cast<float>(slot.x + image.width) / static_cast<float>(tw),
                    static_cast<float>(slot.y + image.height) / static_cast<float>(th),
                    tw,
                    th};
    entries[key] = entry;
}

AtlasRegion SdlSpriteAtlas::Region(const Sprite& sprite) {
    if (sprite.missing) return {};
    Key key{sprite.name, sprite.pixelsPerUnit};
    auto it = entries.find(key);
    if (it == entries.end()) {
        Prepare(sprite, WorldRasterScale(sprite));
        it = entries.find(key);
    }
    return it == entries.end() || it->second.failed ? AtlasRegion{} : it->second.region;
}
