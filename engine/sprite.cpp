/*
 * Turns art names into sprite descriptions: size, scale and whether the picture is usable, with no
 * drawing here. Load reads the size from an SVG file, and Cut describes an area of another
 * sprite's picture, loading that source first. Both look in one shared cache before doing any work
 * and store their result there, failures included. Access to the cache is not locked, so calls
 * must not overlap across threads.
 */
#include "engine/sprite.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <pugixml.hpp>

#include "engine/assets.h"
#include "engine/bounded_file.h"
#include "engine/log.h"

namespace {
// The key pairs the name with the pixels per unit, so one picture at two scales is two entries.
// Pictures and cuts share the map, so a cut must not take a picture's name.
std::map<std::pair<std::string, float>, SpritePtr>& Cache() {
    static std::map<std::pair<std::string, float>, SpritePtr> cache;
    return cache;
}

// "120", "120px" or "120.5" -> 120.5; anything else -> 0.
float ParseLength(const char* text) {
    if (!text || !*text) return 0;
    char* end = nullptr;
    float v = std::strtof(text, &end);
    if (end == text) return 0;
    // What strtof left unread is the unit: "120px" leaves "px" and passes, while "50%" leaves "%"
    // and gives 0, which sends Load to the viewBox.
    std::string unit(end);
    if (!unit.empty() && unit != "px") return 0;
    return v;
}
}  // namespace

SpritePtr Sprite::Load(const std::string& name, float pixelsPerUnit) {
    auto key = std::make_pair(name, pixelsPerUnit);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->pixelsPerUnit = pixelsPerUnit;
    pugi::xml_document doc;
    std::string path = Assets::Path("art/" + name + ".svg");
    std::string text, why;
    bool read = BoundedFile::Read(path, BoundedFile::kArtCap, text, why);
    auto result = read ? doc.load_buffer(text.data(), text.size(), pugi::parse_default) : pugi::xml_parse_result{};
    pugi::xml_node svg = doc.child("svg");
    if (!read) {
        Log::Error("Sprite: \"{}\" is missing or cannot be read ({})", path, why);
        sprite->missing = true;
    } else if (!result || !svg) {
        Log::Error("Sprite: \"{}\" is not SVG ({})", path, result.description());
        sprite->missing = true;
    } else {
        float w = ParseLength(svg.attribute("width").value());
        float h = ParseLength(svg.attribute("height").value());
        // When either side is unusable, both come from the viewBox, so the two stay in proportion:
        // "0 0 64 32" gives 64 x 32.
        if ((w <= 0 || h <= 0) && svg.attribute("viewBox")) {
            float x, y, vw, vh;
            if (std::sscanf(svg.attribute("viewBox").value(), "%f %f %f %f", &x, &y, &vw, &vh) == 4) {
                w = vw;
                h = vh;
            }
        }
        if (w > Sprite::kMaxDeclaredSide || h > Sprite::kMaxDeclaredSide) {
            Log::Error("Sprite: \"{}\" declares {} x {} px, more than {} a side; drawn as a placeholder", path, w, h,
                       Sprite::kMaxDeclaredSide);
            // The size just read is not stored, so the placeholder keeps the default 100 x 100.
            sprite->missing = true;
        } else if (w > 0 && h > 0) {
            sprite->pixelWidth = w;
            sprite->pixelHeight = h;
        } else {
            Log::Error("Sprite: \"{}\" has no size; drawn as a placeholder", path);
            sprite->missing = true;
        }
    }
    // A failed sprite is cached too, so a missing file is read and logged once for each scale
    // until the cache is cleared.
    cache[key] = sprite;
    return sprite;
}

SpritePtr Sprite::Cut(const std::string& name, const SpriteCut& cut, float pixelsPerUnit) {
    auto key = std::make_pair(name, pixelsPerUnit);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->pixelsPerUnit = pixelsPerUnit;
    // Loading the source here finds out whether it is usable, and a cut of a missing picture
    // becomes a placeholder as well.
    sprite->missing = Load(cut.source, pixelsPerUnit)->missing;
    if (cut.width > 0 && cut.height > 0) {
        sprite->pixelWidth = cut.width;
        sprite->pixelHeight = cut.height;
    } else {
        Log::Error("Sprite: the cut \"{}\" of \"{}\" has no size; drawn as a placeholder", name, cut.source);
        sprite->missing = true;
    }
    sprite->cut = std::make_shared<const SpriteCut>(cut);
    cache[key] = sprite;
    return sprite;
}

// Sprites still held elsewhere live on unchanged; the next request for the same name makes a new
// one.
void Sprite::ClearCache() { Cache().clear(); }
