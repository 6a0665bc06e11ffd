#pragma once
// A sprite is an SVG file under assets/art/, named without extension ("ui/button_play").
// Headless runs only read its size; the desktop rasterises it when a scene needs it.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

// The part of another picture inside a closed outline (a jigsaw piece of a picture), with an
// ink rim drawn along the outline. Coordinates are the source picture's pixels from its top left.
struct SpriteCut {
    std::string source{};                       // the picture's sprite name
    float x = 0, y = 0, width = 0, height = 0;  // the area the sprite covers
    std::vector<Vector2> outline{};
    float rimWidth = 0;
    Color rim{0.169f, 0.176f, 0.259f, 1};
};

struct Sprite {
    // The largest side a picture may declare, in pixels: larger is taken as broken (a size no
    // screen shows, which would cost seconds or gigabytes to draw).
    static constexpr float kMaxDeclaredSide = 16384;

    std::string name;        // path under assets/art without ".svg"
    float pixelWidth = 100;  // the SVG's own size, in reference pixels
    float pixelHeight = 100;
    float pixelsPerUnit = 100;  // world size = pixel size / pixelsPerUnit
    Vector2 pivot{0.5f, 0.5f};
    bool missing = false;  // drawn as a magenta placeholder of the right size
    // Nine-slice borders in pixels (left, bottom, right, top) for sliced drawing.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    std::shared_ptr<const SpriteCut> cut{};  // drawn from another picture when set

    Vector2 WorldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }

    // Cached; a missing or broken file logs an error and answers a placeholder sprite.
    static std::shared_ptr<const Sprite> Load(const std::string& name, float pixelsPerUnit = 100);
    // A cut of a picture, cached under `name`, which must be unique to the cut. A missing source
    // picture gives a placeholder (logged by Load); an area with no size also logs an error.
    static std::shared_ptr<const Sprite> Cut(const std::string& name, const SpriteCut& cut, float pixelsPerUnit = 100);
    static void ClearCache();
};

using SpritePtr = std::shared_ptr<const Sprite>;
