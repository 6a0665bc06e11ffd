/*
 * Draws a frame through an SDL renderer: the world's sorted list first, then the interface.
 * Triangles gather in one batch that shares a texture and a clip, while copies and fills go out at
 * once, so the batch has to be flushed before them to keep the painting order. Sliced sprites, and
 * in software also tinted sprites and still lines, are drawn once into textures of their own and
 * copied from then on. Making such a texture redirects the render target for a moment, and the
 * target and the clip are put back afterwards. The frame number dates each of these pictures, and
 * those unused for a while are destroyed.
 */
#include "engine/platform/sdl_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/text.h"

namespace {
// Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255
// instead of wrapping.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
constexpr Color kPlaceholder{1, 0, 1, 1};

// Rounds outwards, so a pixel that is only partly covered is kept: x 10.2 with width 5 runs from
// 10 to 16, six pixels. A negative size becomes zero.
SDL_Rect ToPixels(Rect r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The largest scale among a renderer's axes, so a sprite drawn big is rasterised big.
float DrawScale(const Renderer& r) {
    Vector3 s = r.transform().LossyScale();
    return std::max(std::abs(s.x), std::abs(s.y));
}
}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* r) : renderer(r), spriteAtlas(r), textCache(r) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Turns on the work that pays only in software: baked tints, still meshes kept as pictures,
    // and the cutting of big triangles. When SDL cannot describe the renderer, it counts as
    // hardware.
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Room from the start for a fill's shape (a centre, a start, four corners and an end) and for
    // big batches (a sliced picture's triangles are cut small), so no frame grows them.
    fillShape.reserve(8);
    vertices.reserve(8192);
    indices.reserve(8192);
    // A sliced sprite's mesh, the biggest of a sprite's, likewise.
    mesh.vertices.reserve(64);
    mesh.indices.reserve(96);
    screenVertices.reserve(64);
    // Layout asks the real font how big a text is, in canvas units (pixels at scale 1).
    if (textCache.Ok()) Text::SetMeasurer([this](const std::string& s, int fontSize) { return textCache.Measure(s, fontSize); });
}

namespace {
// Gives the same result whichever end comes first, so two triangles cut along a shared edge get
// the same midpoint and no crack opens between them. The colour sum is done in int, so 255 + 255
// does not overflow.
SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto m = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {m(a.color.r, b.color.r), m(a.color.g, b.color.g), m(a.color.b, b.color.b), m(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}
}  // namespace

// Draws the whole sliced mesh as one copy. Any turned quad makes it return false, and the caller
// then draws the pieces one by one. The tint is read from the first vertex, so the mesh must not
// be empty.
bool SdlDraw::DrawSliced(const SpriteRenderer& sr, const std::vector<SDL_Vertex>& v) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
        if (!same(v[q].position.y, v[q + 1].position.y) || !same(v[q + 1].position.x, v[q + 2].position.x)) return false;
        for (int i = 0; i < 4; ++i) {
            lo = {std::min(lo.x, v[q + static_cast<size_t>(i)].position.x), std::min(lo.y, v[q + static_cast<size_t>(i)].position.y)};
            hi = {std::max(hi.x, v[q + static_cast<size_t>(i)].position.x), std::max(hi.y, v[q + static_cast<size_t>(i)].position.y)};
        }
    }
    const SDL_Color& c = v[0].color;
    int w = static_cast<int>(std::lround(hi.x - lo.x)), h = static_cast<int>(std::lround(hi.y - lo.y));
    // Borders scale with the world like everything else.
    Camera* cam = Camera::main();
    // A view 1080 pixels high with an orthographicSize of 5 shows 10 units, so 108 pixels a unit,
    // which is also the value used without a camera. At 100 sprite pixels a unit and scale 2, the
    // borders are drawn 2.16 times their size.
    float pxPerUnit = cam ? viewport.height / (cam->orthographicSize * 2) : 108;
    Vector3 scale = sr.transform().LossyScale();
    float borderScale = pxPerUnit / sr.sprite->pixelsPerUnit * std::max(std::abs(scale.x), std::abs(scale.y));
    Flush();
    SDL_Texture* t = SlicedTexture(*sr.sprite, w, h, borderScale);
    if (!t) return false;
    // A negative scale mirrors the sprite just as its flip flag does, so the two together cancel
    // out.
    int flip = (sr.flipX != (scale.x < 0) ? SDL_FLIP_HORIZONTAL : 0) | (sr.flipY != (scale.y < 0) ? SDL_FLIP_VERTICAL : 0);
    CopyTexture(t, {0, 0, w, h}, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, flip, c);
    return true;
}

// An untextured mesh (a line) that has not changed for a few frames is drawn once into a
// picture and copied from then on: software triangles cost far more than a copy.
bool SdlDraw::DrawStillMesh(const Renderer& r, const std::vector<int>& meshIndices) {
    // The hash covers all that decides how the mesh looks on screen. Positions are already in
    // screen pixels, so a moving camera changes it as much as a moving line does. Texture
    // coordinates are left out because the mesh is drawn without a texture.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    };
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const SDL_Vertex& v : screenVertices) {
        mix(&v.position, sizeof v.position);
        mix(&v.color, sizeof v.color);
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    mix(meshIndices.data(), meshIndices.size() * sizeof(int));
    // The renderer's address serves only as a key and is never followed. If another renderer later
    // gets the same address, its hash decides whether the picture still fits.
    StillMesh& e = stillMeshes[&r];
    e.lastUsed = frameNumber;
    if (e.hash != hash) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        // Starts the count again. A mesh that changes in frame 10 and then rests is drawn as
        // triangles in frames 10, 11 and 12, and gets its picture in frame 13, when the count
        // reaches 3.
        e = {nullptr, hash, 0, frameNumber, {}};
        return false;
    }
    int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
    // One pixel more than the rounded bounds, so the right and bottom edges are not cut off: 10.2
    // to 20.5 starts at 10 and is 21 - 10 + 1 = 12 wide.
    int w = static_cast<int>(std::ceil(hi.x)) - x0 + 1, h = static_cast<int>(std::ceil(hi.y)) - y0 + 1;
    if (!e.texture) {
        if (++e.frames < 3 || w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!e.texture) return false;
        // What is batched belongs on the screen, so it has to go out before the render target
        // changes.
        Flush();
        SDL_Rect clip{};
        bool clipped = SDL_RenderIsClipEnabled(renderer);
        if (clipped) SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, e.texture);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        // Written as they are, alpha included, so the picture blends like the triangles would.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // Moved so that the bounds' top left corner lies at 0, 0 of the picture. The originals
        // stay as they are, since the caller draws them itself when this returns false.
        std::vector<SDL_Vertex> local = screenVertices;
        for (auto& v : local) v.position = {v.position.x - static_cast<float>(x0), v.position.y - static_cast<float>(y0)};
        SDL_RenderGeometry(renderer, nullptr, local.data(), static_cast<int>(local.size()), meshIndices.data(),
                           static_cast<int>(meshIndices.size()));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        // Kept with the picture for later frames. An equal hash means equal positions, so the
        // origin stays right for as long as the picture is used.
        e.origin = {static_cast<float>(x0), static_cast<float>(y0)};
    }
    Flush();
    Blit(e.texture, {0, 0, w, h}, {e.origin.x, e.origin.y, static_cast<float>(w), static_cast<float>(h)}, 0);
    return true;
}

// Copies an axis-aligned quad (corners bottom-left, bottom-right, top-right, top-left in the
// world) of one colour; false when it is turned or shaded and needs triangles.
bool SdlDraw::CopyQuad(const SDL_Vertex* q, const AtlasRegion& region) {
    // A hundredth of a pixel of slack absorbs the rounding in the camera's transform, which would
    // otherwise send straight quads down the slower triangle path.
    auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    if (!same(q[0].position.y, q[1].position.y) || !same(q[1].position.x, q[2].position.x) || !same(q[2].position.y, q[3].position.y) ||
        !same(q[3].position.x, q[0].position.x))
        return false;
    const SDL_Color& c = q[0].color;
    for (int i = 1; i < 4; ++i)
        if (q[i].color.r != c.r || q[i].color.g != c.g || q[i].color.b != c.b || q[i].color.a != c.a) return false;
    Flush();
    float x0 = std::min(q[0].position.x, q[1].position.x), x1 = std::max(q[0].position.x, q[1].position.x);
    float y0 = std::min(q[0].position.y, q[3].position.y), y1 = std::max(q[0].position.y, q[3].position.y);
    // Too thin to show. It still counts as drawn, because false would make the caller send the
    // quad again as triangles.
    if (x1 - x0 < 0.01f || y1 - y0 < 0.01f) return true;
    float tw = static_cast<float>(region.textureWidth), th = static_cast<float>(region.textureHeight);
    float u0 = std::min(q[0].tex_coord.x, q[1].tex_coord.x), u1 = std::max(q[0].tex_coord.x, q[1].tex_coord.x);
    float v0 = std::min(q[0].tex_coord.y, q[3].tex_coord.y), v1 = std::max(q[0].tex_coord.y, q[3].tex_coord.y);
    // Texture coordinates go back to whole pixels, rounded because the product can fall just
    // short: 0.25 to 0.375 of a 1024 wide texture is x 256, width 128.
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    // The picture's left edge (u0) is at q[0] unless flipped; its bottom (v1) likewise.
    int flip = SDL_FLIP_NONE;
    // Compares the direction on screen with the direction in the texture. For an upright sprite
    // q[0] is the bottom corner, with both the larger screen y and the larger v, so the two tests
    // agree and nothing is flipped.
    if ((q[0].position.x > q[1].position.x) != (q[0].tex_coord.x > q[1].tex_coord.x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((q[0].position.y > q[3].position.y) != (q[0].tex_coord.y > q[3].tex_coord.y)) flip |= SDL_FLIP_VERTICAL;
    CopyTexture(region.texture, src, {x0, y0, x1 - x0, y1 - y0}, flip, c, region.opaque);
    return true;
}

// Copies part of a texture with a tint and a flip, both of which are cheap on hardware. In
// software a baked copy is used when there is one, and until then the slower modulated copy gives
// the same picture. Anything batched must be flushed by the caller first.
void SdlDraw::CopyTexture(SDL_Texture* texture, const SDL_Rect& src, Rect dst, int flip, SDL_Color mod, bool opaque) {
    bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    SDL_Rect from = src;
    if ((!plain || flip != SDL_FLIP_NONE) && software)
        if (SDL_Texture* baked = Tinted(texture, src, mod, flip)) {
            texture = baked;
            from = {0, 0, src.w, src.h};
            plain = true;
            // The baked copy is a texture of its own that was set to blend when made, so the
            // page's opaque handling below must not touch its mode.
            opaque = false;
            flip = SDL_FLIP_NONE;
        }
    if (!plain) {
        SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(texture, mod.a);
    }
    // Opaque pages rest with blending off, which is faster. A tint with alpha below 255 needs it
    // on for this one copy, and it is switched off again below.
    if (opaque) SDL_SetTextureBlendMode(texture, mod.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    Blit(texture, from, dst, flip);
    if (!plain) {
        // The texture may be shared by many sprites, so a tint left on it would colour the next
        // plain copy.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

// Colour-modulated and flipped copies are several times slower than plain ones in software, so
// a sprite drawn with the same tint and flip for a few frames running gets a picture of its own.
SDL_Texture* SdlDraw::Tinted(SDL_Texture* texture, const SDL_Rect& src, SDL_Color mod, int flip) {
    // The same texture, area, colour and flip share one picture. The colour is packed into one
    // word with red on top: 255, 128, 0, 255 becomes 0xFF8000FF.
    TintKey key{
        texture, src.x, src.y,
        src.w,   src.h, static_cast<uint32_t>(mod.r) << 24 | static_cast<uint32_t>(mod.g) << 16 | static_cast<uint32_t>(mod.b) << 8 | mod.a,
        flip};
    if (auto it = tinted.find(key); it != tinted.end()) {
        it->second.lastUsed = frameNumber;
        return it->second.texture;
    }
    // Uses are counted in a small fixed table first, so a tint that changes every frame (a fade)
    // allocates nothing; the third use bakes the picture.
    TintCandidate* slot = &tintCandidates[0];
    // A match ends the search. Otherwise the slot moves on to free or less recently used entries.
    // Free ones keep their old key, so the uses are checked before the key is compared.
    for (TintCandidate& c : tintCandidates) {
        if (c.uses > 0 && c.key == key) {
            slot = &c;
            break;
        }
        if (c.lastUsed < slot->lastUsed || c.uses == 0) slot = &c;
    }
    // Counted once a frame, and only on frames running: a fade or a pulse is never baked, frame
    // after frame.
    if (slot->uses == 0 || slot->key != key || frameNumber - slot->lastUsed > 1) *slot = {key, 0, frameNumber - 1};
    if (slot->lastUsed != frameNumber) ++slot->uses;
    slot->lastUsed = frameNumber;
    // Past 512 pictures nothing more is baked until the sweep frees some, and callers go on with
    // modulated copies.
    if (slot->uses < 3 || tinted.size() > 512 || src.w <= 0 || src.h <= 0) return nullptr;
    // Frees the candidate's slot, since from here on the key is found in the map.
    slot->uses = 0;
    TintEntry& e = tintNodes.Insert(tinted, key)->second;
    e.lastUsed = frameNumber;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!t) {
        // The entry stays in the map without a picture, so later draws with this key find it and
        // modulate instead of trying the creation again each time.
        e.failed = true;
        return nullptr;
    }
    Flush();
    SDL_Rect clip{};
    bool clipped = SDL_RenderIsClipEnabled(renderer);
    if (clipped) SDL_RenderGetClipRect(renderer, &clip);
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    // Opaque pages and blended ones rest in different modes, so the source's own mode is
    // remembered and put back.
    SDL_GetTextureBlendMode(texture, &before);
    SDL_SetRenderTarget(renderer, t);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // Copied without blending, so the tinted picture keeps straight colour and alpha.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    // No target rectangle means the whole picture, which has the source's size, so nothing is
    // scaled. The flip is baked in here and must not be applied again when copying.
    SDL_RenderCopyEx(renderer, texture, &src, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, before);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    e.texture = t;
    return t;
}

// Drops baked pictures and candidates made from the given texture, those unused for over 120
// frames, or everything. Keys hold the texture's address, which a later texture could get again,
// so an entry must not outlive its source. A null source leaves only the test of age.
void SdlDraw::ForgetTinted(SDL_Texture* source, bool everything) {
    for (TintCandidate& c : tintCandidates)
        if (everything || (source && std::get<0>(c.key) == source) || frameNumber - c.lastUsed > 120) c.uses = 0;
    for (auto it = tinted.begin(); it != tinted.end();) {
        if (everything || (source && std::get<0>(it->first) == source) || frameNumber - it->second.lastUsed > 120) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = tintNodes.Erase(tinted, it);
        } else {
            ++it;
        }
    }
}

void SdlDraw::Blit(SDL_Texture* texture, const SDL_Rect& src, Rect dst, int flip) {
    // Within a pixel of the picture's own size: copy it unscaled, the fast path in software.
    if (std::abs(dst.width - static_cast<float>(src.w)) <= 1.5f && std::abs(dst.height - static_cast<float>(src.h)) <= 1.5f) {
        // The small difference in size is shared between both sides: a picture 100 wide asked for
        // at x 20 with width 101.2 moves to 20.6, rounds to 21 and stays 100 wide.
        SDL_Rect d{static_cast<int>(std::lround(dst.x + (dst.width - static_cast<float>(src.w)) / 2)),
                   static_cast<int>(std::lround(dst.y + (dst.height - static_cast<float>(src.h)) / 2)), src.w, src.h};
        SDL_RenderCopyEx(renderer, texture, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else {
        SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
        SDL_RenderCopyExF(renderer, texture, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    ++drawCalls;
}

SDL_Texture* SdlDraw::SlicedTexture(const Sprite& sprite, int w, int h, float borderScale) {
    // The scale is keyed in thousandths (2.16 becomes 2160), so tiny differences between floats do
    // not each make a new picture.
    const int border = static_cast<int>(std::lround(borderScale * 1000));
    const SlicedKeyView key{sprite.name, sprite.pixelsPerUnit, w, h, border};
    if (auto it = slicedCache.find(key); it != slicedCache.end()) {
        it->second.lastUsed = frameNumber;
        return it->second.texture;
    }
    // Nothing is cached for these sizes. The callers take a null as a sign to draw the sprite
    // another way.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t) {
        Flush();
        SDL_Rect clip{};
        bool clipped = SDL_RenderIsClipEnabled(renderer);
        if (clipped) SDL_RenderGetClipRect(renderer, &clip);
        SDL_SetRenderTarget(renderer, t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        // The nine pieces are copied as they are, alpha included, into the clear picture.
        AtlasRegion region = spriteAtlas.Region(sprite);
        if (region.texture) SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_NONE);
        Rect saved = viewport;
        // Drawn in white, so one picture serves every tint, which is applied only when the picture
        // is copied to the screen.
        DrawPieces(sprite, {0, 0, static_cast<float>(w), static_cast<float>(h)}, Color::White(), true, borderScale);
        viewport = saved;
        if (region.texture) SDL_SetTextureBlendMode(region.texture, region.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    }
    // Stored even when the texture could not be made: the null is then found by the next call, and
    // the creation is not tried again every frame.
    slicedNodes.Insert(slicedCache, key)->second = {t, frameNumber};
    return t;
}

// SDL's software triangles lose precision (and pieces) when they span much of the screen, so
// big ones are cut into four until they are small; the mapping is affine, so nothing moves.
void SdlDraw::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
    float x0 = std::min({a.position.x, b.position.x, c.position.x}), x1 = std::max({a.position.x, b.position.x, c.position.x});
    float y0 = std::min({a.position.y, b.position.y, c.position.y}), y1 = std::max({a.position.y, b.position.y, c.position.y});
    // Each cut halves the span: 2048 pixels become 1024, 512 and 256, which makes 64 triangles.
    // The depth limit caps it at 256 triangles, so anything spanning more than 4096 keeps pieces
    // above the 256 pixel mark.
    if (software && depth < 4 && std::max(x1 - x0, y1 - y0) > 256) {
        SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
        AddTriangle(a, ab, ca, depth + 1);
        AddTriangle(ab, b, bc, depth + 1);
        AddTriangle(ca, bc, c, depth + 1);
        AddTriangle(ab, bc, ca, depth + 1);
        return;
    }
    // Indices count from the start of the whole batch, so each triangle's are shifted by the
    // vertices already in it.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (int k : {0, 1, 2}) indices.push_back(base + k);
}

// Paints from back to front: bars, background, world, interface. The caches are swept only after
// all that, so no picture is destroyed while this frame still needs it.
void SdlDraw::Frame() {
    PrepareAfterStarts();
    drawCalls = 0;
    viewport = Camera::Viewport();
    SDL_RenderSetClipRect(renderer, nullptr);
    // The bars only where the view leaves some (a clear of the whole picture costs in software).
    if (viewport.x > 0.5f || viewport.y > 0.5f) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    Camera* cam = Camera::main();
    renderList.clear();
    renderList.reserve(Renderer::Count());
    if (cam) BuildRenderList(renderList);
    const std::vector<DrawItem>& list = renderList;
    if (!CoversView(list)) FillRect(viewport, cam ? cam->backgroundColor : Color{0.15f, 0.15f, 0.2f, 1});
    if (cam) {
        // Pixels to a world unit, set before DrawWorld asks the atlas for raster scales.
        spriteAtlas.SetPixelScale(viewport.height / (cam->orthographicSize * 2));
        DrawWorld(list);
    }
    DrawInterface();
    SDL_RenderSetClipRect(renderer, nullptr);
    textCache.EndFrame();
    ++frameNumber;
    // The sweep runs every 60 frames and takes what has been idle for more than 120, so a still
    // mesh's picture goes 121 to 180 frames after its last use. This also clears the entries of
    // renderers that no longer exist.
    if (frameNumber % 60 == 0) {
        ForgetUnusedRawImages();
        for (auto it = stillMeshes.begin(); it != stillMeshes.end();) {
            if (frameNumber - it->second.lastUsed > 120) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = stillMeshes.erase(it);
            } else {
                ++it;
            }
        }
        ForgetTinted(nullptr);
    }
    // Sliced pictures may rest for 300 frames, so a panel hidden for a short while comes back
    // without being built again. Their map nodes are kept for the next entries.
    if (frameNumber % 60 == 0)
        for (auto it = slicedCache.begin(); it != slicedCache.end();) {
            if (frameNumber - it->second.lastUsed > 300) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = slicedNodes.Erase(slicedCache, it);
            } else {
                ++it;
            }
        }
}

// Has to run while the SDL renderer still exists, because the textures belong to it. The measurer
// goes first: it holds a pointer to this object, and a later text layout would call into freed
// memory.
SdlDraw::~SdlDraw() {
    Text::SetMeasurer(nullptr);
    ForgetTinted(nullptr, true);
    for (auto& [k, e] : slicedCache)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : stillMeshes)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : rawTextures)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

// Limits drawing to the view, or to the part of the given rectangle inside it, so nothing spills
// onto the bars. SDL applies the clip when a draw is issued, so batched triangles must be flushed
// before it changes.
void SdlDraw::SetClip(const SDL_Rect* clip) {
    SDL_Rect vp = ToPixels(viewport);
    if (!clip) {
        SDL_RenderSetClipRect(renderer, &vp);
        return;
    }
    SDL_Rect both{};
    if (!SDL_IntersectRect(&vp, clip, &both)) both = {0, 0, 0, 0};
    // An empty clip rectangle means "no clipping" to SDL; a one-pixel one off screen hides all.
    if (both.w <= 0 || both.h <= 0) both = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer, &both);
}

// Sends the batched triangles to the current target and empties the batch. It must run before a
// change of texture, clip or target and before any direct copy or fill. The batch texture stays
// set, so callers change it afterwards.
void SdlDraw::Flush() {
    if (!indices.empty()) {
        // Copies leave their colour on the texture; triangles carry their own.
        if (batchTexture) {
            SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture, 255);
        }
        SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++drawCalls;
    }
    vertices.clear();
    indices.clear();
}

// True when the first thing drawn is an opaque picture over the whole view (a backdrop), so
// the camera's background would never be seen.
bool SdlDraw::CoversView(const std::vector<DrawItem>& list) {
    if (list.empty() || list.front().clip) return false;
    auto* sr = dynamic_cast<const SpriteRenderer*>(list.front().renderer);
    if (!sr || !sr->sprite || sr->sprite->missing || sr->color.a < 1 || sr->drawMode != SpriteDrawMode::Simple) return false;
    if (std::abs(sr->transform().Rotation()) > 1e-3f) return false;
    AtlasRegion region = spriteAtlas.Region(*sr->sprite);
    if (!region.texture || !region.opaque) return false;
    // Not null here: without a camera the list stays empty, and an empty list has already returned
    // above.
    Camera* cam = Camera::main();
    Rect b = sr->WorldBounds();
    // The world's y grows upwards and the screen's downwards, so the top left corner on screen
    // comes from y + height. Half a pixel of slack on each side allows for rounding.
    Vector2 a = cam->WorldToScreenPoint({b.x, b.y + b.height, 0}), c = cam->WorldToScreenPoint({b.x + b.width, b.y, 0});
    return a.x <= viewport.x + 0.5f && a.y <= viewport.y + 0.5f && c.x >= viewport.x + viewport.width - 0.5f &&
           c.y >= viewport.y + viewport.height - 0.5f;
}

// Draws the items strictly in list order, which is the painting order, and joins neighbours into
// one batch only while texture and clip stay the same. Each mesh takes the cheapest way that fits
// it: one sliced picture, plain copies, a kept picture of a still line, or triangles.
void SdlDraw::DrawWorld(const std::vector<DrawItem>& list) {
    Camera* cam = Camera::main();
    std::optional<Rect> currentClip;
    SetClip(nullptr);
    batchTexture = nullptr;
    for (const DrawItem& item : list) {
        mesh.Clear();
        item.renderer->BuildMesh(mesh);
        if (mesh.indices.empty()) continue;
        AtlasRegion region;
        bool placeholder = false;
        if (SpritePtr sprite = item.renderer->MeshSprite()) {
            // Prepared at the scale it is drawn at before its region is looked up, so the region
            // belongs to the picture meant for this size.
            spriteAtlas.Prepare(*sprite, spriteAtlas.WorldRasterScale(*sprite) * DrawScale(*item.renderer));
            region = spriteAtlas.Region(*sprite);
            placeholder = !region.texture;
        }
        // Meshes without a sprite and placeholders both have a null texture, so they can share a
        // batch.
        if (region.texture != batchTexture || item.clip != currentClip) {
            Flush();
            batchTexture = region.texture;
            if (item.clip != currentClip) {
                currentClip = item.clip;
                if (currentClip) {
                    Vector2 a = cam->WorldToScreenPoint({currentClip->x, currentClip->y + currentClip->height, 0});
                    Vector2 b = cam->WorldToScreenPoint({currentClip->x + currentClip->width, currentClip->y, 0});
                    SDL_Rect clip = ToPixels({a.x, a.y, b.x - a.x, b.y - a.y});
                    SetClip(&clip);
                } else {
                    SetClip(nullptr);
                }
            }
        }
        screenVertices.clear();
        for (const MeshVertex& v : mesh.vertices) {
            Vector2 p = cam->WorldToScreenPoint({v.position.x, v.position.y, 0});
            Color c = placeholder ? Color{kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, v.color.a} : v.color;
            // Mesh coordinates run from 0 to 1 over the sprite and are mapped into its part of the
            // page: 0.5 in a region from 0.25 to 0.5 becomes 0.375.
            float u = region.u0 + v.uv.x * (region.u1 - region.u0);
            float w = region.v0 + v.uv.y * (region.v1 - region.v0);
            screenVertices.push_back({{p.x, p.y}, ToSdl(c), {u, w}});
        }
        // A sliced sprite that is not turned is one picture made once at its size.
        if (auto* sr = dynamic_cast<const SpriteRenderer*>(item.renderer);
            sr && sr->drawMode == SpriteDrawMode::Sliced && region.texture && DrawSliced(*sr, screenVertices))
            continue;
        // Sprites are quads; the unrotated ones are plain copies, much cheaper than triangles.
        bool quads = item.renderer->MeshSprite() && region.texture && mesh.indices.size() == mesh.vertices.size() / 4 * 6;
        // Six indices for every four vertices, as with 8 vertices and 12 indices, mark a mesh of
        // separate quads. A quad that cannot be copied is split along the diagonal from its first
        // to its third corner.
        if (quads) {
            for (size_t q = 0; q + 3 < screenVertices.size(); q += 4)
                if (!CopyQuad(&screenVertices[q], region)) {
                    AddTriangle(screenVertices[q], screenVertices[q + 1], screenVertices[q + 2], 0);
                    AddTriangle(screenVertices[q], screenVertices[q + 2], screenVertices[q + 3], 0);
                }
            continue;
        }
        if (!region.texture && !placeholder && software && DrawStillMesh(*item.renderer, mesh.indices)) continue;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            AddTriangle(screenVertices[static_cast<size_t>(mesh.indices[i])], screenVertices[static_cast<size_t>(mesh.indices[i + 1])],
                        screenVertices[static_cast<size_t>(mesh.indices[i + 2])], 0);
    }
    Flush();
    SetClip(nullptr);
}

void SdlDraw::FillRect(Rect r, Color color) {
    // Drawn at once, so what is batched before it goes first, or it would cover the fill.
    Flush();
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // An opaque fill needs no blending, which in software is several times slower.
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect f{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer, &f);
    // Blending is the standing mode from the constructor on, so it is put back after each fill.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Draws an interface sprite straight away into a rectangle in pixels. When a sliced picture cannot
// be had, for instance because it is over 4096 pixels, the whole sprite is stretched over the
// rectangle instead.
void SdlDraw::DrawSpriteRect(const Sprite& sprite, Rect r, Color color, bool sliced, float borderScale, int flip) {
    Flush();
    if (sliced) {
        int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
        if (SDL_Texture* t = SlicedTexture(sprite, w, h, borderScale)) {
            CopyTexture(t, {0, 0, w, h}, r, 0, ToSdl(color));
            return;
        }
    }
    // The interface asks for the sprite at the size it shows it.
    if (sprite.pixelWidth > 0) spriteAtlas.Prepare(sprite, r.width / sprite.pixelWidth);
    AtlasRegion region = spriteAtlas.Region(sprite);
    if (!region.texture) {
        FillRect(r, {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color.a});
        return;
    }
    float tw = static_cast<float>(region.textureWidth), th = static_cast<float>(region.textureHeight);
    SDL_Rect src{static_cast<int>(std::lround(region.u0 * tw)), static_cast<int>(std::lround(region.v0 * th)),
                 static_cast<int>(std::lround((region.u1 - region.u0) * tw)), static_cast<int>(std::lround((region.v1 - region.v0) * th))};
    CopyTexture(region.texture, src, r, flip, ToSdl(color), region.opaque);
}

// The nine pieces of a sliced sprite as triangles in the current target (making its picture).
void SdlDraw::DrawPieces(const Sprite& sprite, Rect r, Color color, bool sliced, float borderScale) {
    spriteAtlas.Prepare(sprite, borderScale);
    AtlasRegion region = spriteAtlas.Region(sprite);
    Color c = region.texture ? color : Color{kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color.a};
    // Edge positions on screen and their texture coordinates, by column and row. An unsliced
    // sprite uses only the first two of each, so the last two do not matter then.
    float xs[4] = {r.x, r.x, r.x + r.width, r.x + r.width};
    float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    float us[4] = {0, 0, 1, 1}, vs[4] = {0, 0, 1, 1};
    int cells = 1;
    if (sliced) {
        cells = 3;
        float l = sprite.borderLeft * borderScale, rt = sprite.borderRight * borderScale;
        float t = sprite.borderTop * borderScale, b = sprite.borderBottom * borderScale;
        // Shrinks borders that do not fit: two of 20 in a width of 30 are scaled by 30 / 40 = 0.75
        // to 15 each and meet in the middle. The small minimum avoids a division by zero for a
        // sprite without borders.
        float sx = std::min(1.0f, r.width / std::max(l + rt, 1e-3f)), sy = std::min(1.0f, r.height / std::max(t + b, 1e-3f));
        xs[1] = r.x + l * sx;
        xs[2] = r.x + r.width - rt * sx;
        xs[3] = r.x + r.width;
        ys[1] = r.y + t * sy;
        ys[2] = r.y + r.height - b * sy;
        ys[3] = r.y + r.height;
        // The texture side keeps the full border even when the screen side shrinks: 16 of 64
        // pixels is 0.25 on the left and 0.75 on the right.
        us[1] = sprite.borderLeft / sprite.pixelWidth;
        us[2] = 1 - sprite.borderRight / sprite.pixelWidth;
        us[3] = 1;
        vs[1] = sprite.borderTop / sprite.pixelHeight;
        vs[2] = 1 - sprite.borderBottom / sprite.pixelHeight;
        vs[3] = 1;
    } else {
        xs[1] = r.x + r.width;
        ys[1] = r.y + r.height;
        us[1] = 1;
        vs[1] = 1;
    }
    if (region.texture != batchTexture) Flush();
    batchTexture = region.texture;
    SDL_Color sc = ToSdl(c);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            auto vert = [&](int xi, int yi) {
                float u = region.u0 + us[xi] * (region.u1 - region.u0), v = region.v0 + vs[yi] * (region.v1 - region.v0);
                return SDL_Vertex{{xs[xi], ys[yi]}, sc, {u, v}};
            };
            SDL_Vertex q[4] = {vert(i, j), vert(i + 1, j), vert(i + 1, j + 1), vert(i, j + 1)};
            AddTriangle(q[0], q[1], q[2], 0);
            AddTriangle(q[0], q[2], q[3], 0);
        }
    // Sent while the target is still the picture being made. Left in the batch, the pieces would
    // land on the screen.
    Flush();
}

// Copies a cached text picture into the rectangle. The vertical share runs from 0 for the top to 1
// for the bottom: with 0.5, a text 20 high in a rectangle 100 high starts 40 down. The draw scale
// stretches the finished picture and does not ask the cache for another size.
void SdlDraw::DrawText(const std::string& s, const TextStyle& style, Rect r, float alpha, float vertical, Vector2 drawScale) {
    RenderedText t = textCache.Get(s, style);
    if (!t.texture) return;
    const float w = static_cast<float>(t.width) * drawScale.x, h = static_cast<float>(t.height) * drawScale.y;
    float x = r.x;
    if (style.align == TextAlign::Center) x = r.x + (r.width - w) / 2;
    else if (style.align == TextAlign::Right) x = r.x + r.width - w;
    float y = r.y + (r.height - h) * vertical;
    // Set before every draw, so whatever alpha the last use left on the shared picture does not
    // matter.
    SDL_SetTextureAlphaMod(t.texture, Byte(alpha * style.color.a));
    // Starting on a whole pixel keeps an unscaled text sharp.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
    ++drawCalls;
}
