#pragma once
// SVG to pixels through librsvg and cairo, kept free of SDL so it is testable headless.
#include <cstdint>
#include <string>
#include <vector>

struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight (not premultiplied) alpha, bytes R, G, B, A, top row first
    bool Empty() const { return width <= 0 || height <= 0; }
};

// The largest side drawn, in pixels: a picture asking for more is drawn smaller.
constexpr int kMaxRasterSide = 4096;

// Draws the file at `scale` times its own size (at least 1 x 1 pixel, at most kMaxRasterSide a side). An unreadable or
// broken file answers an empty image and `error` says why.
RasterImage RasteriseSvg(const std::string& path, float scale, std::string& error);

struct SpriteCut;
// The cut's area of the file at `path`, at `scale`: transparent outside the outline, the rim
// drawn along it.
RasterImage RasteriseSvgCut(const std::string& path, const SpriteCut& cut, float scale, std::string& error);

// Cairo keeps colour multiplied by alpha; SDL's blend expects it straight.
void Unpremultiply(const uint8_t* bgraPremultiplied, int pixelCount, uint8_t* rgbaOut);
