#include "engine/platform/sdl_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
constexpr Color kPlaceholder{1, 0, 1, 1};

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
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

namespace {
SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto m = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {m(a.color.r, b.color.r), m(a.color.g, b.color.g), m(a.color.b, b.color.b), m(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}
}  // namespace

// SDL's software triangles lose precision (and pieces) when they span much of the screen, so
// big ones are cut into four until they are small; the mapping is affine, so nothing moves.
void SdlDraw::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
    float x0 = std::min({a.position.x, b.position.x, c.position.x}), x1 = std::max({a.position.x, b.position.x, c.position.x});
    float y0 = std::min({a.position.y, b.position.y, c.position.y}), y1 = std::max({a.position.y, b.position.y, c.position.y});
    if (software && depth < 4 && std::max(x1 - x0, y1 - y0) > 256) {
        SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
        AddTriangle(a, ab, ca, depth + 1);
        AddTriangle(ab, b, bc, depth + 1);
        AddTriangle(ca, bc, c, depth + 1);
        AddTriangle(ab, bc, ca, depth + 1);
        return;
    }
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (int k : {0, 1, 2}) indices.push_back(base + k);
}

void SdlDraw::Frame() {
    drawCalls = 0;
    viewport = Camera::Viewport();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Camera* cam = Camera::main();
    FillRect(viewport, cam ? cam->backgroundColor : Color{0.15f, 0.15f, 0.2f, 1});
    if (cam) {
        spriteAtlas.SetPixelScale(viewport.height / (cam->orthographicSize * 2));
        DrawWorld();
    }
    DrawInterface();
    SDL_RenderSetClipRect(renderer, nullptr);
    textCache.EndFrame();
}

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

void SdlDraw::Flush() {
    if (!indices.empty()) {
        SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
        ++drawCalls;
    }
    vertices.clear();
    indices.clear();
}

void SdlDraw::DrawWorld() {
    Camera* cam = Camera::main();
    Mesh mesh;
    std::optional<Rect> currentClip;
    SetClip(nullptr);
    batchTexture = nullptr;
    for (const DrawItem& item : BuildRenderList()) {
        mesh.Clear();
        item.renderer->BuildMesh(mesh);
        if (mesh.indices.empty()) continue;
        AtlasRegion region;
        bool placeholder = false;
        if (SpritePtr sprite = item.renderer->MeshSprite()) {
            spriteAtlas.Prepare(*sprite, DrawScale(*item.renderer));
            region = spriteAtlas.Region(*sprite);
            placeholder = !region.texture;
        }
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
            float u = region.u0 + v.uv.x * (region.u1 - region.u0);
            float w = region.v0 + v.uv.y * (region.v1 - region.v0);
            screenVertices.push_back({{p.x, p.y}, ToSdl(c), {u, w}});
        }
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            AddTriangle(screenVertices[static_cast<size_t>(mesh.indices[i])], screenVertices[static_cast<size_t>(mesh.indices[i + 1])],
                        screenVertices[static_cast<size_t>(mesh.indices[i + 2])], 0);
    }
    Flush();
    SetClip(nullptr);
}

void SdlDraw::FillRect(Rect r, Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer, &f);
}

void SdlDraw::DrawSpriteRect(const Sprite& sprite, Rect r, Color color, bool sliced, float borderScale) {
    // The interface asks for the sprite at the size it shows it.
    float pxPerUnit = viewport.height / 10;
    float extra = sprite.pixelWidth > 0 ? (r.width / sprite.pixelWidth) * sprite.pixelsPerUnit / std::max(pxPerUnit, 1.0f) : 1;
    if (sliced) extra = borderScale * sprite.pixelsPerUnit / std::max(pxPerUnit, 1.0f);
    spriteAtlas.Prepare(sprite, extra);
    AtlasRegion region = spriteAtlas.Region(sprite);
    Color c = region.texture ? color : Color{kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color.a};
    float xs[4] = {r.x, r.x, r.x + r.width, r.x + r.width};
    float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    float us[4] = {0, 0, 1, 1}, vs[4] = {0, 0, 1, 1};
    int cells = 1;
    if (sliced) {
        cells = 3;
        float l = sprite.borderLeft * borderScale, rt = sprite.borderRight * borderScale;
        float t = sprite.borderTop * borderScale, b = sprite.borderBottom * borderScale;
        float sx = std::min(1.0f, r.width / std::max(l + rt, 1e-3f)), sy = std::min(1.0f, r.height / std::max(t + b, 1e-3f));
        xs[1] = r.x + l * sx; xs[2] = r.x + r.width - rt * sx; xs[3] = r.x + r.width;
        ys[1] = r.y + t * sy; ys[2] = r.y + r.height - b * sy; ys[3] = r.y + r.height;
        us[1] = sprite.borderLeft / sprite.pixelWidth; us[2] = 1 - sprite.borderRight / sprite.pixelWidth; us[3] = 1;
        vs[1] = sprite.borderTop / sprite.pixelHeight; vs[2] = 1 - sprite.borderBottom / sprite.pixelHeight; vs[3] = 1;
    } else {
        xs[1] = r.x + r.width; ys[1] = r.y + r.height;
        us[1] = 1; vs[1] = 1;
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
    Flush();
}

void SdlDraw::DrawText(const std::string& s, const TextStyle& style, Rect r, float alpha) {
    RenderedText t = textCache.Get(s, style);
    if (!t.texture) return;
    float x = r.x;
    if (style.align == TextAlign::Center) x = r.x + (r.width - static_cast<float>(t.width)) / 2;
    else if (style.align == TextAlign::Right) x = r.x + r.width - static_cast<float>(t.width);
    float y = r.y + (r.height - static_cast<float>(t.height)) / 2;
    SDL_SetTextureAlphaMod(t.texture, Byte(alpha * style.color.a));
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t.width), static_cast<float>(t.height)};
    SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
    ++drawCalls;
}

void SdlDraw::DrawInterface() {
    // The interface widgets draw here once they exist.
}
