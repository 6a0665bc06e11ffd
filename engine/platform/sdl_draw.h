#pragma once
// Draws one frame: bars around the 16:9 view, the camera's background, the world's render
// list in batches per atlas page and clip, then the interface on top.
#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math.h"
#include "engine/platform/kept_nodes.h"
#include "engine/platform/sdl_sprite_atlas.h"
#include "engine/platform/sdl_text.h"
#include "engine/platform/view_less.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/skeleton_graphic.h"

class Renderer;
class SpriteRenderer;
class Image;
class RawImage;
class Text;
struct UIDrawItem;
struct Texture2D;

class SdlDraw {
public:
    explicit SdlDraw(SDL_Renderer* renderer);
    ~SdlDraw();
    SdlDraw(const SdlDraw&) = delete;
    SdlDraw& operator=(const SdlDraw&) = delete;
    void Frame();
    // Rasterises the new scene's pictures (hidden ones too); again, once, after its first Starts.
    void PrepareScene();

    SdlSpriteAtlas& atlas() { return spriteAtlas; }
    SdlTextCache& text() { return textCache; }
    int LastDrawCalls() const { return drawCalls; }

    // Interface drawing in output pixels (origin top left).
    void FillRect(Rect screen, Color color);
    void DrawSpriteRect(const Sprite& sprite, Rect screen, Color color, bool sliced, float borderScale, int flip = 0);
    // `vertical`: 0 puts the text at the top of the rectangle, 0.5 in the middle, 1 at the bottom.
    // Drawn at drawScale times the size it is laid out at (a scaled element's words).
    void DrawText(const std::string& s, const TextStyle& style, Rect screen, float alpha, float vertical = 0.5f,
                  Vector2 drawScale = {1, 1});

private:
    void PrepareEverything();
    void PrepareAfterStarts();
    void DrawPieces(const Sprite& sprite, Rect screen, Color color, bool sliced, float borderScale);
    bool CoversView(const std::vector<DrawItem>& list);
    void DrawWorld(const std::vector<DrawItem>& list);
    void DrawInterface();
    void DrawImage(const Image& img, Rect screen, Color color, float scale);
    void DrawRawImage(const RawImage& raw, Rect screen, Color color);
    void DrawSkeleton(const SkeletonGraphic& skeleton, Rect screen, Color color);
    void UploadRaw(SDL_Texture* texture, const Texture2D& pixels);
    void DrawUiText(const Text& text, const UIDrawItem& item, Color color, float scale);
    void ForgetUnusedRawImages();
    void Flush();
    void SetClip(const SDL_Rect* clip);
    bool DrawSliced(const SpriteRenderer& sr, const std::vector<SDL_Vertex>& screen);
    // Copies part of a texture modulated by `mod`; `opaque` textures blend only when faded.
    void CopyTexture(SDL_Texture* texture, const SDL_Rect& src, Rect dst, int flip, SDL_Color mod = {255, 255, 255, 255},
                     bool opaque = false);
    void Blit(SDL_Texture* texture, const SDL_Rect& src, Rect dst, int flip);
    SDL_Texture* Tinted(SDL_Texture* texture, const SDL_Rect& src, SDL_Color mod, int flip);
    // Frees the tinted pictures long unused, those made from `source`, or all of them.
    void ForgetTinted(SDL_Texture* source, bool everything = false);
    // A sliced sprite drawn once at a size, reused while that size is drawn.
    SDL_Texture* SlicedTexture(const Sprite& sprite, int w, int h, float borderScale);
    bool DrawStillMesh(const Renderer& r, const std::vector<int>& meshIndices);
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
    // Rebuilt every frame into the same room, so a steady frame allocates nothing.
    std::vector<DrawItem> renderList;
    Mesh mesh;
    std::vector<Canvas*> canvasList;
    std::vector<UIDrawItem> uiItems;
    std::vector<Vector2> fillShape;
    std::vector<SkeletonGraphic::Quad> skeletonQuads;
    int drawCalls = 0;
    bool software = false;
    bool prepareAfterStarts = false;
    int64_t preparedFrame = 0;
    uint64_t frameNumber = 0;
    struct SlicedEntry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    using SlicedKey = std::tuple<std::string, float, int, int, int>;
    using SlicedKeyView = std::tuple<std::string_view, float, int, int, int>;
    // Found by a key holding a view of the sprite's name, so a look-up copies no string.
    std::map<SlicedKey, SlicedEntry, ViewLess> slicedCache;
    KeptNodes<decltype(slicedCache)> slicedNodes{64, 16, [](size_t i) {
                                                     return SlicedKey{std::string(48, ' '), 0.0f, static_cast<int>(i), 0, 0};
                                                 }};
    struct RawEntry {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Texture2D> source;
        uint64_t lastUsed = 0;
        uint64_t revision = 0;  // of the pixels last uploaded
    };
    std::map<const Texture2D*, RawEntry> rawTextures;
    std::vector<uint32_t> rawUpload;  // kept, so a picture painted every frame allocates nothing
    struct TintEntry {
        SDL_Texture* texture = nullptr;
        int uses = 0;
        uint64_t lastUsed = 0;
        bool failed = false;
    };
    using TintKey = std::tuple<SDL_Texture*, int, int, int, int, uint32_t, int>;
    std::map<TintKey, TintEntry> tinted;
    KeptNodes<decltype(tinted)> tintNodes{64, 16, [](size_t i) { return TintKey{nullptr, static_cast<int>(i), 0, 0, 0, 0, 0}; }};
    struct TintCandidate {
        TintKey key{};
        int uses = 0;  // 0: a free slot
        uint64_t lastUsed = 0;
    };
    std::array<TintCandidate, 64> tintCandidates{};
    struct StillMesh {
        SDL_Texture* texture = nullptr;
        uint64_t hash = 0;
        int frames = 0;
        uint64_t lastUsed = 0;
        Vector2 origin;
    };
    std::map<const Renderer*, StillMesh> stillMeshes;
};
