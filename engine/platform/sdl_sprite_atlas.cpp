#include "engine/platform/sdl_sprite_atlas.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/art_cache.h"

namespace {
// Pages use the output's own pixel layout so copies need no conversion (much faster in software).
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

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

SDL_Texture* SdlSpriteAtlas::PageTexture(int page, int width, int height) {
    while (static_cast<int>(pages.size()) <= page) pages.push_back(nullptr);
    auto& t = pages[static_cast<size_t>(page)];
    if (!t) {
        t = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!t) {
            Log::Error("Atlas: cannot make a {}x{} texture: {}", width, height, SDL_GetError());
            return nullptr;
        }
        // Not cleared: only what Upload writes is ever drawn from.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

// The picture with a transparent pixel around it, inside the gaps the packer leaves: a draw that
// strays past its edge finds nothing, not a neighbour or an unwritten part of the page. Clearing
// whole pages instead cost a scene's load more than all its uploads.
void SdlSpriteAtlas::Upload(SDL_Texture* page, int x, int y, const ArtCache::Pixels& image, int pageWidth, int pageHeight) {
    int x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
    int x1 = std::min(x + image.width + 1, pageWidth), y1 = std::min(y + image.height + 1, pageHeight);
    int w = x1 - x0, h = y1 - y0;
    bordered.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    size_t row = static_cast<size_t>(image.width) * 4;
    for (int r = 0; r < image.height; ++r)
        std::copy_n(image.argb.data() + static_cast<size_t>(r) * row, row,
                    bordered.data() + (static_cast<size_t>(r + y - y0) * static_cast<size_t>(w) + static_cast<size_t>(x - x0)) * 4);
    SDL_Rect dst{x0, y0, w, h};
    SDL_UpdateTexture(page, &dst, bordered.data(), w * 4);
}

float SdlSpriteAtlas::Needed(const Sprite& sprite, float rasterScale, float tolerance) const {
    if (sprite.missing) return 0;
    // Bounded so that no scale asks for a picture bigger than a few screens.
    float scale = std::clamp(rasterScale, 0.02f, 8.0f);
    if (sprite.pixelWidth * scale > 4096 || sprite.pixelHeight * scale > 4096)
        scale = 4096 / std::max(sprite.pixelWidth, sprite.pixelHeight);
    auto it = entries.find(KeyView{sprite.name, sprite.pixelsPerUnit});
    // Drawn before at a size close enough: keep it (a slot is never moved or freed mid-scene).
    if (it != entries.end() && (it->second.failed || it->second.scale >= scale * tolerance)) return 0;
    return scale;
}

void SdlSpriteAtlas::Prepare(const Sprite& sprite, float rasterScale) {
    float scale = Needed(sprite, rasterScale, 0.8f);
    if (scale <= 0) return;
    ArtCache::Pixels pixels = ArtCache::Make(sprite, scale, cacheFolder);
    Place(sprite, scale, pixels);
}

void SdlSpriteAtlas::PrepareMany(const std::vector<std::pair<const Sprite*, float>>& requests) {
    // One job a sprite, at the largest scale asked of it.
    struct Job {
        const Sprite* sprite;
        float scale;
        ArtCache::Pixels pixels;
    };
    std::vector<Job> jobs;
    for (const auto& request : requests) {
        const Sprite* sprite = request.first;  // not a structured binding: clang 14 lets no lambda use one
        float rasterScale = request.second;
        // A scene starts with each picture at least at the size it is first shown, as if drawn
        // for it alone: what grows a little in play (a pulse) is then not drawn again.
        float scale = sprite ? Needed(*sprite, rasterScale, 1.0f) : 0;
        if (scale <= 0) continue;
        auto same = std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) {
            return j.sprite->name == sprite->name && j.sprite->pixelsPerUnit == sprite->pixelsPerUnit;
        });
        if (same != jobs.end()) same->scale = std::max(same->scale, scale);
        else jobs.push_back({sprite, scale, {}});
    }
    ArtCache::MakeAll(
        jobs.size(), [&](size_t i) { jobs[i].pixels = ArtCache::Make(*jobs[i].sprite, jobs[i].scale, cacheFolder); },
        [&](size_t i) {
            Place(*jobs[i].sprite, jobs[i].scale, jobs[i].pixels);
            jobs[i].pixels = {};  // on its page now
        });
    std::vector<uint8_t>().swap(bordered);  // as big as the biggest picture: not kept for play
#if defined(__GLIBC__)
    // The workers' pictures were freed into their threads' own heaps, which keep them: a whole
    // scene's worth of pixels a thread. Handed back now.
    if (!jobs.empty()) malloc_trim(0);
#endif
}

void SdlSpriteAtlas::Place(const Sprite& sprite, float scale, ArtCache::Pixels& image) {
    Key key{sprite.name, sprite.pixelsPerUnit};
    Entry entry;
    entry.scale = scale;
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("Atlas: \"{}\" {}; drawn as a placeholder", ArtCache::SourcePath(sprite), image.error);
        entry.failed = true;
        entries[key] = entry;
        return;
    }
    ++(image.fromCache ? cacheReads : rasterised);
    // A big opaque picture (a backdrop) is copied without blending: far cheaper in software.
    bool opaque = image.width * image.height >= 256 * 256;
    for (size_t i = 0; opaque && i < image.argb.size() / 4; ++i) opaque = image.At(i) >> 24 == 255;
    if (opaque) {
        SDL_Texture* t = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_UpdateTexture(t, nullptr, image.argb.data(), image.width * 4);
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
    if (own) SDL_UpdateTexture(page, nullptr, image.argb.data(), image.width * 4);
    else Upload(page, slot.x, slot.y, image, tw, th);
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
    KeyView key{sprite.name, sprite.pixelsPerUnit};
    auto it = entries.find(key);
    if (it == entries.end()) {
        Prepare(sprite, WorldRasterScale(sprite));
        it = entries.find(key);
    }
    return it == entries.end() || it->second.failed ? AtlasRegion{} : it->second.region;
}
