#pragma once
// Sprites rasterised once at the output's pixel scale and packed into texture pages, so the
// world draws from a few textures in a few batched calls. Rasterised pictures can also be kept
// on disk (the art cache), keyed by the SVG file's content and the scale, so a later run or a
// scene seen before rasterises nothing; a scene's missing pictures are rasterised on worker
// threads.
#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/platform/art_cache.h"
#include "engine/platform/atlas_packer.h"
#include "engine/platform/view_less.h"
#include "engine/sprite.h"

struct AtlasRegion {
    SDL_Texture* texture = nullptr;  // nullptr: draw the magenta placeholder
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int textureWidth = 0, textureHeight = 0;
    bool opaque = false;  // drawn without blending unless faded
};

class SdlSpriteAtlas {
public:
    explicit SdlSpriteAtlas(SDL_Renderer* renderer);
    ~SdlSpriteAtlas();
    SdlSpriteAtlas(const SdlSpriteAtlas&) = delete;
    SdlSpriteAtlas& operator=(const SdlSpriteAtlas&) = delete;

    // The folder of the art cache; none (the default) keeps pictures in memory only. Made when
    // first written to.
    void SetDiskCache(std::string folder) { cacheFolder = std::move(folder); }
    // Output pixels per world unit. Changing it (a scene whose camera shows more or less of the
    // world, a resized window) keeps the pages: a sprite drawn bigger than it was rasterised is
    // drawn again bigger by Prepare, one drawn smaller is scaled down from what is there.
    void SetPixelScale(float scale) { pixelScale = scale; }
    // Makes sure the sprite is on a page, drawn at `rasterScale` output pixels per sprite pixel
    // or a little more (a sprite shown bigger later is drawn again, bigger).
    void Prepare(const Sprite& sprite, float rasterScale);
    // The same for many sprites at once: what is neither on a page nor in the art cache is
    // rasterised on worker threads, then everything is packed in the order given.
    void PrepareMany(const std::vector<std::pair<const Sprite*, float>>& requests);
    // The world's scale for a sprite: output pixels per world unit over its pixels per unit.
    float WorldRasterScale(const Sprite& sprite) const { return pixelScale / sprite.pixelsPerUnit; }
    AtlasRegion Region(const Sprite& sprite);
    int PageCount() const { return static_cast<int>(pages.size()); }
    int RasterisedCount() const { return static_cast<int>(entries.size()); }
    // Pictures read from the art cache and pictures rasterised, since the atlas was made.
    int CacheReads() const { return cacheReads; }
    int Rasterised() const { return rasterised; }

private:
    struct Entry {
        AtlasRegion region;
        float scale = 0;
        bool failed = false;
    };
    using Key = std::tuple<std::string, float>;
    using KeyView = std::tuple<std::string_view, float>;  // a look-up copies no name
    // The scale a request is drawn at, or 0 when what is there (at `tolerance` of it or more) will do.
    float Needed(const Sprite& sprite, float rasterScale, float tolerance) const;
    void Place(const Sprite& sprite, float scale, ArtCache::Pixels& pixels);
    void Clear();
    SDL_Texture* PageTexture(int page, int width, int height);
    void Upload(SDL_Texture* page, int x, int y, const ArtCache::Pixels& image, int pageWidth, int pageHeight);

    SDL_Renderer* renderer;
    int pageSize;
    float pixelScale = 1;
    std::string cacheFolder;
    int cacheReads = 0, rasterised = 0;
    AtlasPacker packer;
    std::vector<SDL_Texture*> pages;
    std::vector<SDL_Texture*> ownTextures;  // large opaque pictures, drawn without blending
    std::map<Key, Entry, ViewLess> entries;
    std::vector<uint8_t> bordered;  // a picture on its way to a page, with its transparent edge
};
