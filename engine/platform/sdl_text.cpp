/*
 * Turns styled strings into textures with SDL_ttf and keeps them, so a text that stays on screen
 * is rendered once. Get looks a text up by its content and style; on a miss RenderSurface draws
 * fill and outline with fonts from Font, and the result is uploaded and stored. Each use stamps
 * the entry with the shared frame counter, which EndFrame advances and uses to drop textures no
 * longer drawn. Measure sizes text from the same fonts without rendering it.
 */
#include "engine/platform/sdl_text.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/platform/font_lookup.h"

namespace {
constexpr uint64_t kKeepFrames = 300;
constexpr size_t kSpareNodes = 64;

// Rounds each channel to a byte, red highest, giving the cache key a compact colour: {1, 0.5, 0,
// 1} becomes 0xFF8000FF. Channels outside 0 to 1 are clamped first, so none spills into its
// neighbour.
uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

// Alpha is fixed at 255: glyphs are rendered solid, and Get likewise keys the fill colour with
// alpha 1, so every step of a fade finds the same texture.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}
}  // namespace

// A few spare entries from the start, so the first texts that change or appear in play (a clock,
// a score, a spoken caption) find one, with room for its words, before any has been dropped.
SdlTextCache::SdlTextCache(SDL_Renderer* r)
    : renderer(r), spare(kSpareNodes, 16, [](size_t i) { return Key{std::string(128, ' '), static_cast<int>(i), 0, 0, 0, 0, 0}; }) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Text: SDL_ttf did not start: {}", TTF_GetError());
        return;
    }
    FontChoice choice = FindGameFont();
    fontPath = choice.path;
    family = choice.family;
}

SdlTextCache::~SdlTextCache() {
    for (auto& [k, e] : cache)
        if (e.text.texture) SDL_DestroyTexture(e.text.texture);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

// The outline is a setting of the opened font, so each size and outline pair has a font of its
// own. A failed open is stored as null too, so it is logged once and not tried again on each call.
TTF_Font* SdlTextCache::Font(int pixelSize, int outline) {
    auto key = std::make_pair(pixelSize, outline);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (!font) {
        Log::Error("Text: cannot open \"{}\": {}", fontPath, TTF_GetError());
    } else {
        TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    fonts[key] = font;
    return font;
}

// Opens ahead of time the fonts RenderSurface will ask for, so the first Get in this style need
// not read the font file.
void SdlTextCache::PrepareFonts(const TextStyle& style) {
    if (!Ok() || style.pixelSize <= 0) return;
    Font(style.pixelSize, 0);
    if (style.outlinePixels > 0) Font(style.pixelSize, style.outlinePixels);
}

// The caller frees the returned surface. Null means the fill could not be drawn; if only the
// outline fails, the plain fill is returned.
SDL_Surface* SdlTextCache::RenderSurface(const std::string& text, const TextStyle& style) {
    TTF_Font* inner = Font(style.pixelSize, 0);
    if (!inner) return nullptr;
    int wrapAlign = style.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                    : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_CENTER;
    auto draw = [&](TTF_Font* f, Color c, int grow) {
        // Set before each draw, because styles with different alignments share one font.
        TTF_SetFontWrappedAlign(f, wrapAlign);
        return style.wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), ToSdl(c), static_cast<Uint32>(style.wrapWidth + grow))
                                   : TTF_RenderUTF8_Blended(f, text.c_str(), ToSdl(c));
    };
    SDL_Surface* fill = draw(inner, style.color, 0);
    if (!fill || style.outlinePixels <= 0) return fill;
    TTF_Font* outer = Font(style.pixelSize, style.outlinePixels);
    // An outlined line measures the outline wider on each side: wrapped at the same width it
    // would break sooner than its words, and its lines would stand off centre from theirs.
    SDL_Surface* outline = outer ? draw(outer, style.outlineColor, 2 * style.outlinePixels) : nullptr;
    if (!outline) return fill;
    // The outlined glyphs are the fill grown by the outline on every side.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{style.outlinePixels, style.outlinePixels, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, outline, &at);
    SDL_FreeSurface(fill);
    return outline;
}

RenderedText SdlTextCache::Get(const std::string& text, const TextStyle& style) {
    if (!Ok() || text.empty() || style.pixelSize <= 0) return {};
    // Looked up by a view of the text, so a text drawn again copies no string.
    std::tuple<std::string_view, int, uint32_t, int, uint32_t, int, int> view{text,
                                                                              style.pixelSize,
                                                                              Pack({style.color.r, style.color.g, style.color.b, 1}),
                                                                              style.outlinePixels,
                                                                              Pack(style.outlineColor),
                                                                              style.wrapWidth,
                                                                              static_cast<int>(style.align)};
    auto it = cache.find(view);
    if (it == cache.end()) {
        Entry e;
        if (SDL_Surface* s = RenderSurface(text, style)) {
            e.text.texture = SDL_CreateTextureFromSurface(renderer, s);
            e.text.width = s->w;
            e.text.height = s->h;
            if (e.text.texture) SDL_SetTextureBlendMode(e.text.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        } else {
            Log::Error("Text: cannot draw \"{}\": {}", text, TTF_GetError());
        }
        it = spare.Insert(cache, view);
        it->second = e;
    }
    // Failed texts are stamped as well: their entry with no texture stays while they are asked
    // for, so they are not rendered again every frame. The cache keeps ownership of the texture it
    // returns.
    it->second.lastUsed = frame;
    // Alpha is applied per draw so fading text needs no new texture.
    return it->second.text;
}

void SdlTextCache::EndFrame() {
    ++frame;
    // Sweeping every 60th frame means an unused text goes 301 to 360 frames after its last use.
    if (frame % 60 != 0) return;
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = spare.Erase(cache, it);
        } else {
            ++it;
        }
    }
}

// Only explicit line breaks count here, not wrapping or outline. Empty text is one line high with
// no width, and "a\n" counts as two lines.
Vector2 SdlTextCache::Measure(const std::string& text, int pixelSize) {
    TTF_Font* font = Ok() && pixelSize > 0 ? Font(pixelSize, 0) : nullptr;
    if (!font) return {};
    float width = 0;
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        int w = 0, h = 0;
        std::string line = text.substr(start, end - start);
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        width = std::max(width, static_cast<float>(w));
        ++lines;
        start = end + 1;
    }
    return {width, static_cast<float>(lines * TTF_FontLineSkip(font))};
}
