// The interface over the world: every canvas's draw list, images (simple, sliced, filled),
// raw pictures and outlined text.
#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/platform/sdl_draw.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {
// The clamp must come first, because casting an out-of-range float to Uint8 is undefined. Adding
// 0.5 makes the truncating cast round: 0.5 gives 127.5 + 0.5 = 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

// Rounds outward so that a partly covered pixel stays inside: x 10.4 with width 5.2 spans 10 to
// 16, a width of 6. A negative side ends as 0.
SDL_Rect Pixels(Rect r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Shrinks the longer side to the sprite's aspect and centres the result: a 200 x 100 sprite
// (aspect 2) in a 300 x 100 rectangle becomes 200 wide, shifted right by 50. A rectangle with a
// zero or negative side comes back as it was, so mirrored ones must be turned positive beforehand.
Rect Narrowed(const Image& img, Rect r) {
    const Sprite* s = img.sprite.get();
    if (!img.preserveAspect || !s || s->pixelWidth <= 0 || s->pixelHeight <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = s->pixelWidth / s->pixelHeight;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// The size and outline an interface text is drawn with at the canvas's scale.
TextStyle UiTextStyle(const Text& text, float scale) {
    // Shared by PrepareEverything and DrawUiText, so the fonts opened ahead have the pixel size
    // and outline that are later drawn. Colour, wrap width and alignment stay at their defaults
    // here.
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    if (text.outline) {
        // A twelfth of the scaled size, 4 pixels for a 48 pixel text, and never under 1 so that
        // small outlined text keeps its edge.
        style.outlinePixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.pixelSize) / 12)));
        style.outlineColor = text.outlineColor;
    }
    return style;
}

TextAlign Horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Center;
    }
}

// 0 top, 0.5 middle, 1 bottom.
float Vertical(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return 0;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return 1;
        default: return 0.5f;
    }
}
}  // namespace

void SdlDraw::PrepareScene() {
    PrepareEverything();
    // The scene's first Starts may still make objects (pools, a puzzle) whose pictures it shows
    // later: they are prepared too, before the first frame drawn after those Starts.
    preparedFrame = Time::frameCount;
    // Arms the second pass. PrepareAfterStarts holds it back until the frame count differs from
    // preparedFrame.
    prepareAfterStarts = true;
}

// Every picture, font and draw list the scene can show, hidden objects included, so nothing is
// rasterised, opened or grown while it plays.
void SdlDraw::PrepareEverything() {
    if (!World::Exists()) return;
    viewport = Camera::Viewport();
    Camera* cam = Camera::main();
    // Screen pixels per world unit; orthographicSize is half the visible height, so a viewport
    // 1080 high with size 5 gives 1080 / 10 = 108.
    if (cam) spriteAtlas.SetPixelScale(viewport.height / (cam->orthographicSize * 2));
    float scale = Canvas::ScaleFactor();
    // Gathered first, so what is missing is rasterised on worker threads at once.
    std::vector<std::pair<const Sprite*, float>> wanted;
    size_t graphics = 0, canvases = 0;
    for (SceneObject* root : World::Get().Roots()) {
        canvases += root->GetComponentsInChildren<Canvas>(true).size();
        for (SpriteRenderer* sr : root->GetComponentsInChildren<SpriteRenderer>(true)) {
            Vector3 s = sr->transform().LossyScale();
            // The more stretched axis decides, so neither is rasterised too small. A mirrored
            // sprite has a negative scale, hence the absolute values: (-2, 1) gives 2.
            const float size = std::max(std::abs(s.x), std::abs(s.y));
            if (sr->sprite && !sr->sprite->missing) wanted.emplace_back(sr->sprite.get(), spriteAtlas.WorldRasterScale(*sr->sprite) * size);
            for (const SpritePtr& other : sr->mayShow)
                if (other && !other->missing) wanted.emplace_back(other.get(), spriteAtlas.WorldRasterScale(*other) * size);
        }
        for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) {
            ++graphics;
            if (auto* img = dynamic_cast<Image*>(g)) {
                if (!img->sprite || img->sprite->missing || img->sprite->pixelWidth <= 0) continue;
                // These are the scales DrawImage will ask for: a sliced picture uses the canvas
                // scale, the others their drawn width over the sprite's own, so 300 pixels for a
                // sprite 100 wide gives 3. Mirrored images have a negative width.
                float raster = img->type == ImageType::Sliced ? scale : std::abs(img->ScreenRect().width) / img->sprite->pixelWidth;
                if (raster > 0) wanted.emplace_back(img->sprite.get(), raster);
            } else if (auto* skeleton = dynamic_cast<SkeletonGraphic*>(g)) {
                // Every slot's picture, shown or not (a hidden level screen's officer), into the
                // list the frame draws from, which so has room for them all.
                skeleton->Quads(skeleton->ScreenRect(), skeletonQuads, true);
                for (const SkeletonGraphic::Quad& q : skeletonQuads)
                    if (!q.sprite->missing && q.sprite->pixelWidth > 0)
                        wanted.emplace_back(q.sprite.get(), Vector2::Distance(q.corners[0], q.corners[1]) / q.sprite->pixelWidth);
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                textCache.PrepareFonts(UiTextStyle(*text, scale));
            }
        }
    }
    spriteAtlas.PrepareMany(wanted);
    // Both counts span the whole scene, hidden objects included. DrawInterface hands these same
    // vectors to the canvases, so the room reserved here is the room it uses.
    uiItems.reserve(graphics);
    canvasList.reserve(canvases);
}

void SdlDraw::PrepareAfterStarts() {
    // Does nothing in the frame PrepareScene ran in. The first call in a later frame clears the
    // flag and prepares again, so there is one extra pass for each PrepareScene.
    if (!prepareAfterStarts || Time::frameCount == preparedFrame) return;
    prepareAfterStarts = false;
    PrepareEverything();
}

// Draws canvas by canvas in the order AllSorted gives, and within one in list order, so later
// items cover earlier ones. The clip is set anew for each item, otherwise one item's clip would
// also cut the next.
void SdlDraw::DrawInterface() {
    float scale = Canvas::ScaleFactor();
    Canvas::AllSorted(canvasList);
    for (Canvas* canvas : canvasList) {
        canvas->DrawList(uiItems);
        for (const UIDrawItem& item : uiItems) {
            if (item.clipped) {
                SDL_Rect clip = Pixels(item.clip);
                SetClip(&clip);
            } else {
                SetClip(nullptr);
            }
            Color color = item.graphic->DrawColor();
            if (color.a <= 0) continue;
            // The first matching type picks the drawing method; a graphic of another type draws
            // nothing here.
            if (auto* img = dynamic_cast<Image*>(item.graphic)) DrawImage(*img, item.screenRect, color, scale);
            else if (auto* raw = dynamic_cast<RawImage*>(item.graphic)) DrawRawImage(*raw, item.screenRect, color);
            else if (auto* text = dynamic_cast<Text*>(item.graphic)) DrawUiText(*text, item, color, scale);
            else if (auto* skeleton = dynamic_cast<SkeletonGraphic*>(item.graphic)) DrawSkeleton(*skeleton, item.screenRect, color);
        }
    }
    // Triangles still batched belong under the last item's clip, so they go out before it is
    // lifted.
    Flush();
    SetClip(nullptr);
}

// Handles the cases from simplest to hardest: no sprite is a plain rectangle, a sliced or wholly
// shown picture goes to DrawSpriteRect, and only a partial fill needs its own geometry.
void SdlDraw::DrawImage(const Image& img, Rect r, Color color, float scale) {
    // A negative scale mirrors the picture in its rectangle.
    int flip = SDL_FLIP_NONE;
    if (r.width < 0) {
        // Covers the same pixels with a positive width: x 100 with width -50 becomes x 50 with
        // width 50.
        r = {r.x + r.width, r.y, -r.width, r.height};
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (r.height < 0) {
        r = {r.x, r.y + r.height, r.width, -r.height};
        flip |= SDL_FLIP_VERTICAL;
    }
    r = Narrowed(img, r);
    if (r.width <= 0 || r.height <= 0) return;
    if (!img.sprite) {
        FillRect(r, color);
        return;
    }
    const Sprite& sprite = *img.sprite;
    if (img.type == ImageType::Sliced) {
        DrawSpriteRect(sprite, r, color, true, scale);
        return;
    }
    if (img.type != ImageType::Filled || img.fillAmount() >= 1) {
        DrawSpriteRect(sprite, r, color, false, 1, flip);
        return;
    }
    // A filled image is a fan of triangles over its picture.
    std::vector<Vector2>& shape = fillShape;
    // The shape's points run from 0 to 1 across the rectangle with y up, so both branches below
    // turn y over for the screen and the texture.
    Image::FillShape(img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount(), shape);
    // Fewer than three points enclose no area, and the fan below reads shape[0].
    if (shape.size() < 3) return;
    spriteAtlas.Prepare(sprite, r.width / std::max(sprite.pixelWidth, 1.0f));
    AtlasRegion region = spriteAtlas.Region(sprite);
    // A horizontal or vertical fill is a rectangle: a cropped copy, cheaper than triangles.
    if (region.texture && img.fillMethod != FillMethod::Radial360) {
        // The bounds start at opposite ends, so the first point replaces both.
        Vector2 lo{1, 1}, hi{0, 0};
        for (Vector2 p : shape) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        float tw = static_cast<float>(region.textureWidth), th = static_cast<float>(region.textureHeight);
        float u0 = region.u0 + lo.x * (region.u1 - region.u0), u1 = region.u0 + hi.x * (region.u1 - region.u0);
        // v grows downward while the shape's y grows upward, so the top of the fill (hi.y) gives
        // the smaller v. For the lowest quarter, hi.y is 0.25 and v0 lies three quarters of the
        // way down the region.
        float v0 = region.v0 + (1 - hi.y) * (region.v1 - region.v0), v1 = region.v0 + (1 - lo.y) * (region.v1 - region.v0);
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
        // A sliver narrower than half a texel can round to an empty source, which has nothing to
        // copy.
        if (src.w <= 0 || src.h <= 0) return;
        // The copy does not go through the triangle batch, so what was batched earlier must be
        // drawn first to stay underneath.
        Flush();
        CopyTexture(region.texture, src,
                    {r.x + lo.x * r.width, r.y + (1 - hi.y) * r.height, (hi.x - lo.x) * r.width, (hi.y - lo.y) * r.height}, 0,
                    {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)}, region.opaque);
        return;
    }
    // A sprite without an atlas texture shows its fill in magenta, at the alpha asked for.
    Color c = region.texture ? color : Color{1, 0, 1, color.a};
    SDL_Color sc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    auto vertex = [&](Vector2 p) {
        float u = region.u0 + p.x * (region.u1 - region.u0), v = region.v0 + (1 - p.y) * (region.v1 - region.v0);
        return SDL_Vertex{{r.x + p.x * r.width, r.y + (1 - p.y) * r.height}, sc, {u, v}};
    };
    // The waiting triangles belong to the previous texture and must leave before batchTexture
    // changes.
    Flush();
    batchTexture = region.texture;
    SDL_Vertex centre = vertex(shape[0]);
    // Each triangle joins the first point to two neighbouring ones, so five points give three
    // triangles.
    for (size_t i = 1; i + 1 < shape.size(); ++i) AddTriangle(centre, vertex(shape[i]), vertex(shape[i + 1]), 0);
    Flush();
}

void SdlDraw::DrawSkeleton(const SkeletonGraphic& skeleton, Rect r, Color color) {
    skeleton.Quads(r, skeletonQuads);
    SDL_Color sc{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    for (const SkeletonGraphic::Quad& q : skeletonQuads) {
        const Sprite& sprite = *q.sprite;
        if (sprite.missing || sprite.pixelWidth <= 0) continue;
        // Measured along the picture's bottom edge, so a rotated part still gets its true width.
        const float width = Vector2::Distance(q.corners[0], q.corners[1]);
        spriteAtlas.Prepare(sprite, width / sprite.pixelWidth);
        AtlasRegion region = spriteAtlas.Region(sprite);
        if (!region.texture) continue;
        // uv runs down the picture from its top left, the corners go round from its bottom left.
        const Vector2 uv[4] = {{region.u0, region.v1}, {region.u1, region.v1}, {region.u1, region.v0}, {region.u0, region.v0}};
        SDL_Vertex v[4];
        for (int k = 0; k < 4; ++k) v[k] = {{q.corners[k].x, q.corners[k].y}, sc, {uv[k].x, uv[k].y}};
        // A quad that CopyQuad takes is finished; the rest become two triangles split along the
        // diagonal between corners 0 and 2.
        if (CopyQuad(v, region)) continue;
        // Flushing only when the texture changes lets neighbouring parts from one atlas texture
        // share a batch.
        if (region.texture != batchTexture) Flush();
        batchTexture = region.texture;
        AddTriangle(v[0], v[1], v[2], 0);
        AddTriangle(v[0], v[2], v[3], 0);
    }
    Flush();
}

// Keeps one SDL texture for each Texture2D, found by address. The entry's weak reference tells
// whether the address still belongs to the same picture, and its revision whether the pixels were
// repainted since the upload.
void SdlDraw::DrawRawImage(const RawImage& raw, Rect r, Color color) {
    if (!raw.texture || raw.texture->width <= 0 || raw.texture->height <= 0) {
        FillRect(r, color);
        return;
    }
    const Texture2D* key = raw.texture.get();
    auto it = rawTextures.find(key);
    // A picture freed and another made at the same address must not show the old one.
    if (it != rawTextures.end() && it->second.source.lock() != raw.texture) {
        if (it->second.texture) {
            // The tinted copies are looked up by this texture, so they are dropped while its
            // pointer is still valid.
            ForgetTinted(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
        }
        rawTextures.erase(it);
        it = rawTextures.end();
    }
    if (it == rawTextures.end()) {
        const Texture2D& t = *raw.texture;
        SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
        if (tex) {
            UploadRaw(tex, t);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        // A failed creation is stored too, with a null texture, so it is not tried again on each
        // draw.
        it = rawTextures.emplace(key, RawEntry{tex, raw.texture, frameNumber, t.revision}).first;
    } else if (it->second.revision != raw.texture->revision && it->second.texture) {
        // Painted since it was last drawn: the tinted copies show the old pixels too.
        ForgetTinted(it->second.texture);
        UploadRaw(it->second.texture, *raw.texture);
        it->second.revision = raw.texture->revision;
    }
    // Marks the entry as in use, which keeps ForgetUnusedRawImages from dropping it while its
    // picture is on screen.
    it->second.lastUsed = frameNumber;
    if (!it->second.texture) return;
    Flush();
    // For the lower half of a picture 256 high, uv.y is 0 and uv.height 0.5, so the source starts
    // at row (1 - 0 - 0.5) * 256 = 128.
    Rect uv = raw.uvRect;
    float tw = static_cast<float>(raw.texture->width), th = static_cast<float>(raw.texture->height);
    // uvRect is y up from the bottom, the texture's rows run down from the top.
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround((1 - uv.y - uv.height) * th)),
                 static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
    CopyTexture(it->second.texture, src, r, 0, {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)});
}

void SdlDraw::UploadRaw(SDL_Texture* tex, const Texture2D& t) {
    // A buffer shorter than four bytes a pixel would be read past its end, so the texture is left
    // as it is.
    if (t.rgba.size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4) return;
    rawUpload.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    // ARGB8888 is a packed word with alpha in the top byte: the bytes 10, 20, 30, FF (hex, in R,
    // G, B, A order) become FF102030.
    for (size_t i = 0; i < rawUpload.size(); ++i)
        rawUpload[i] = static_cast<uint32_t>(t.rgba[i * 4 + 3]) << 24 | static_cast<uint32_t>(t.rgba[i * 4]) << 16 |
                       static_cast<uint32_t>(t.rgba[i * 4 + 1]) << 8 | t.rgba[i * 4 + 2];
    SDL_UpdateTexture(tex, nullptr, rawUpload.data(), t.width * 4);
}

void SdlDraw::DrawUiText(const Text& text, const UIDrawItem& item, Color color, float scale) {
    if (text.text.empty()) return;
    // A scaled element (a caption popping in) shows its words laid out at their own size and
    // scaled with it, from one picture of them, rather than wrapped anew into the smaller box.
    const Vector2 k{std::abs(item.scale.x), std::abs(item.scale.y)};
    // Guards the division by k.x below, and an element this small shows nothing anyway.
    if (k.x < 1e-3f || k.y < 1e-3f) return;
    const Rect r = item.screenRect;
    TextStyle style = UiTextStyle(text, scale);
    // The style's alpha stays 1 and the real one goes to DrawText separately, so a fading text
    // keeps the same style from frame to frame.
    style.color = {color.r, color.g, color.b, 1};
    // Undoes the element's scale to get the width the words were laid out for: a box 150 pixels
    // wide at scale 0.5 wraps at 300.
    style.wrapWidth = std::max(1, static_cast<int>(std::lround(r.width / k.x)));
    style.align = Horizontal(text.alignment);
    DrawText(text.text, style, r, color.a, Vertical(text.alignment), k);
}

void SdlDraw::ForgetUnusedRawImages() {
    for (auto it = rawTextures.begin(); it != rawTextures.end();) {
        // An entry goes after more than 300 frames without being drawn, or at once when its
        // Texture2D no longer exists.
        if (frameNumber - it->second.lastUsed > 300 || it->second.source.expired()) {
            if (it->second.texture) {
                ForgetTinted(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
            }
            it = rawTextures.erase(it);
        } else {
            ++it;
        }
    }
}
