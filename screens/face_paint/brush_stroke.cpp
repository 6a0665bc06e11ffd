/*
 * Rasterises strokes on the CPU, straight into the RGBA bytes of a picture. Resize sets the
 * dimensions and the byte buffer together, and PaintSegment relies on the two agreeing. Each pixel
 * near a segment gets a coverage from its distance to the segment, then the new colour is blended
 * over what is stored there. Each function that alters pixels ends with MarkChanged.
 */
#include "screens/face_paint/brush_stroke.h"

#include <algorithm>
#include <cmath>

namespace BrushStroke {
namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255)); }
}  // namespace

void Resize(Texture2D& picture, int width, int height) {
    picture.width = std::max(0, width);
    picture.height = std::max(0, height);
    picture.rgba.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4, 0);
    picture.MarkChanged();
}

void Clear(Texture2D& picture) {
    std::fill(picture.rgba.begin(), picture.rgba.end(), uint8_t{0});
    picture.MarkChanged();
}

void PaintSegment(Texture2D& picture, Vector2 a, Vector2 b, float radius, Color from, Color to, bool startCap) {
    if (picture.width <= 0 || picture.height <= 0 || !(radius > 0)) return;
    if (picture.rgba.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) return;
    // Coverage reaches zero at radius + 0.5, so one extra pixel holds the whole soft edge.
    const float reach = radius + 1;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(picture.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(picture.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    if (x0 > x1 || y0 > y1) return;
    const Vector2 ab = b - a;
    const float lengthSq = ab.SqrMagnitude();
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = &picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width)) * 4];
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A segment of no length gives 0 here, so a single tap paints a round dot.
            const float along = lengthSq > 0 ? Vector2::Dot(p - a, ab) / lengthSq : 0;
            if (!startCap && along < 0) continue;
            const float t = Mathf::Clamp01(along);
            const float distance = Vector2::Distance(p, a + ab * t);
            // With radius 5, a pixel centre 4.5 away is fully covered, 5 away half covered, and
            // 5.5 away untouched.
            const float coverage = Mathf::Clamp01(radius + 0.5f - distance);
            if (coverage <= 0) continue;
            const Color c = Color::Lerp(from, to, t);
            uint8_t* px = row + static_cast<size_t>(x) * 4;
            // Paint over paint: the new colour on top, the old one showing through its soft edge.
            const float srcA = coverage * c.a;
            const float dstA = px[3] / 255.0f;
            // Alpha is stored unmultiplied, hence the division by outA below; half-opaque paint
            // over half-opaque paint gives 0.75.
            const float outA = srcA + dstA * (1 - srcA);
            if (outA <= 0) continue;
            const float keep = dstA * (1 - srcA);
            px[0] = Byte((c.r * srcA + px[0] / 255.0f * keep) / outA);
            px[1] = Byte((c.g * srcA + px[1] / 255.0f * keep) / outA);
            px[2] = Byte((c.b * srcA + px[2] / 255.0f * keep) / outA);
            px[3] = Byte(outA);
        }
    }
    picture.MarkChanged();
}
}  // namespace BrushStroke
