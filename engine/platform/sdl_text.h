#pragma once
// Strings drawn with the game's font into textures, with a dark outline so captions read on
// top of art. Rendered strings are cached and dropped when unused for a few seconds.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math.h"
#include "engine/platform/kept_nodes.h"
#include "engine/platform/view_less.h"

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 48;
    Color color = Color::White();
    int outlinePixels = 0;
    Color outlineColor{0.1f, 0.12f, 0.25f, 1};
    int wrapWidth = 0;  // pixels; 0 keeps one line
    TextAlign align = TextAlign::Center;
};

struct RenderedText {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class SdlTextCache {
public:
    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    bool Ok() const { return !fontPath.empty(); }
    const std::string& FontFamily() const { return family; }
    RenderedText Get(const std::string& text, const TextStyle& style);
    // Opens the fonts a style draws with, so a text first shown in play opens none.
    void PrepareFonts(const TextStyle& style);
    // The size of a text at a pixel size, one line per \n.
    Vector2 Measure(const std::string& text, int pixelSize);
    // Frees strings not drawn in the last few hundred frames.
    void EndFrame();
    int CachedCount() const { return static_cast<int>(cache.size()); }

private:
    struct Entry {
        RenderedText text;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, uint32_t, int, uint32_t, int, int>;
    TTF_Font* Font(int pixelSize, int outline);
    SDL_Surface* RenderSurface(const std::string& text, const TextStyle& style);

    SDL_Renderer* renderer;
    std::string fontPath;
    std::string family;
    std::map<std::pair<int, int>, TTF_Font*> fonts;
    using Cache = std::map<Key, Entry, ViewLess>;
    Cache cache;
    // Entries dropped from the cache, kept for reuse: a clock or a score that changes its text
    // takes one of these rather than a new one.
    KeptNodes<Cache> spare;
    uint64_t frame = 0;
};
