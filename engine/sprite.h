#pragma once
// A sprite is an SVG file under assets/art/, named without extension ("ui/button_play").
// Headless runs only read its size; the desktop rasterises it when a scene needs it.
#include <memory>
#include <string>

#include "engine/math.h"

struct Sprite {
    std::string name;        // path under assets/art without ".svg"
    float pixelWidth = 100;  // the SVG's own size, in reference pixels
    float pixelHeight = 100;
    float pixelsPerUnit = 100;  // world size = pixel size / pixelsPerUnit
    Vector2 pivot{0.5f, 0.5f};
    bool missing = false;  // drawn as a magenta placeholder of the right size
    // Nine-slice borders in pixels (left, bottom, right, top) for sliced drawing.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    Vector2 WorldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }

    // Cached; a missing or broken file logs an error and answers a placeholder sprite.
    static std::shared_ptr<const Sprite> Load(const std::string& name, float pixelsPerUnit = 100);
    static void ClearCache();
};

using SpritePtr = std::shared_ptr<const Sprite>;
