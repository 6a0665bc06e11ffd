#pragma once
// Draws one frame: bars around the 16:9 view, the camera's background, the world's render
// list in batches per atlas page and clip, then the interface on top.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math.h"
#include "engine/platform/sdl_sprite_atlas.h"
#include "engine/platform/sdl_text.h"
#include "engine/render/mesh.h"

class SpriteRenderer;

class SdlDraw {
public:
    explicit SdlDraw(SDL_Renderer* renderer);
    ~SdlDraw();
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;
    void Frame();

    SdlSpriteAtlas& atlas() { return spriteAtlas; }
    SdlTextCache& text() { return textCache; }
    int LastDrawCalls() const { return drawCalls; }

    // Interface drawing in output pixels (origin top left).
    void FillRect(Rect screen, Color color);
    void DrawSpriteRect(const Sprite& sprite, Rect screen, Color color, bool sliced, float borderScale);
    void DrawText(const std::string& s, const TextStyle& style, Rect screen, float alpha);

private:
    void DrawPieces(const Sprite& sprite, Rect screen, Color color, bool sliced, float borderScale);
    void DrawWorld();
    void DrawInterface();
    void Flush();
    void SetClip(const SDL_Rect* clip);
    bool DrawSliced(const SpriteRenderer& sr, const std::vector<SDL_Vertex>& screen);
    void CopyTexture(SDL_Texture* texture, const SDL_Rect& src, Rect dst, int flip);
    // A sliced sprite drawn once at a size, reused while that size is drawn.
    SDL_Texture* SlicedTexture(const Sprite& sprite, int w, int h, float borderScale);
    bool CopyQuad(const SDL_Vertex* q, const AtlasRegion& region);
    void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);

    SDL_Renderer* renderer;
    SdlSpriteAtlas spriteAtlas;
    SdlTextCache textCache;
    Rect viewport;

    // The batch being gathered.
    SDL_Texture* batchTexture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Vertex> screenVertices;
    int drawCalls = 0;
    bool software = false;
    uint64_t frameNumber = 0;
    struct SlicedEntry { SDL_Texture* texture = nullptr; uint64_t lastUsed = 0; };
    using SlicedKey = std::tuple<std::string, float, int, int, int>;
    std::map<SlicedKey, SlicedEntry> slicedCache;
};
