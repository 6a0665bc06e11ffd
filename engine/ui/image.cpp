/*
 * Works out where an image is drawn and which part of it shows. Fill shapes are built in a unit
 * square with y up, as a box for the straight fills or a fan about the centre for the radial one.
 * FillPolygon then maps the shape into DrawRect, so the fill follows a sprite narrowed by
 * preserveAspect.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

// The NaN test comes first because std::clamp would let NaN through.
void Image::SetFillAmount(float amount) { fill = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Rect Image::DrawRect() const {
    Rect r = ScreenRect();
    // Returning the whole rectangle for any zero or negative size also keeps the divisions below
    // away from zero.
    if (!preserveAspect || !sprite || sprite->pixelWidth <= 0 || sprite->pixelHeight <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = sprite->pixelWidth / sprite->pixelHeight;
    // The rectangle is wider than the sprite, so the sides are trimmed: a square sprite in 200 x
    // 100 is drawn 100 wide, moved 50 to the right.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

namespace {
void Box(float x0, float y0, float x1, float y1, std::vector<Vector2>& out) { out.assign({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }

// Where a ray from the centre of the unit square at this angle (degrees, y up) leaves it.
Vector2 EdgePoint(float degrees) {
    float r = degrees * kDegToRad;
    Vector2 d{std::cos(r), std::sin(r)};
    // Scaling the larger component to 0.5 puts the point on the square's edge: 0 degrees gives (1,
    // 0.5) and 45 degrees gives the corner (1, 1).
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return Vector2{0.5f, 0.5f} + d * (0.5f / m);
}

void Radial(int origin, bool clockwise, float amount, std::vector<Vector2>& fan) {
    static constexpr float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = amount * 360;
    float dir = clockwise ? -1.0f : 1.0f;
    fan.assign({{0.5f, 0.5f}, EdgePoint(start)});
    // The square's corners passed on the way keep the edge of the sector straight.
    float corners[4];
    int count = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees swept from the start before this corner is reached; adding 720 keeps the fmod
        // result from being negative. Clockwise from the bottom (270), the corner at 225 comes
        // after 45 degrees and the one at 315 after 315.
        float along = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        // A corner exactly at the end of the sweep is skipped because the closing point lands on
        // it.
        if (along <= 0 || along >= sweep) continue;
        // At most four: an insertion keeps them in order (GCC 12 misreads std::sort's bounds here).
        int at = count++;
        for (; at > 0 && corners[at - 1] > along; --at) corners[at] = corners[at - 1];
        corners[at] = along;
    }
    for (int i = 0; i < count; ++i) fan.push_back(EdgePoint(start + corners[i] * dir));
    // A clockwise quarter from the bottom gives the centre, (0.5, 0), (0, 0) and (0, 0.5). A full
    // sweep ends where it started, which closes the fan.
    fan.push_back(EdgePoint(start + sweep * dir));
}
}  // namespace

std::vector<Vector2> Image::FillShape(FillMethod method, int origin, bool clockwise, float amount) {
    std::vector<Vector2> out;
    FillShape(method, origin, clockwise, amount, out);
    return out;
}

void Image::FillShape(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out) {
    out.clear();
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (method) {
        // Any origin other than Right fills from the left. From the right, an amount of 0.25
        // covers x from 0.75 to 1.
        case FillMethod::Horizontal: return origin == FillOrigin::Right ? Box(1 - amount, 0, 1, 1, out) : Box(0, 0, amount, 1, out);
        case FillMethod::Vertical: return origin == FillOrigin::Top ? Box(0, 1 - amount, 1, 1, out) : Box(0, 0, 1, amount, out);
        case FillMethod::Radial360: return Radial(origin, clockwise, amount, out);
    }
}

std::vector<Vector2> Image::FillPolygon() const {
    Rect r = DrawRect();
    std::vector<Vector2> shape;
    if (type == ImageType::Filled) FillShape(fillMethod, fillOrigin, fillClockwise, fill, shape);
    else Box(0, 0, 1, 1, shape);
    // The y flip turns the y-up shape into screen pixels: in a 200 x 100 rectangle at (100, 50),
    // the point (0, 0) lands at (100, 150).
    for (Vector2& p : shape) p = {r.x + p.x * r.width, r.y + (1 - p.y) * r.height};
    return shape;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize({sprite->pixelWidth, sprite->pixelHeight});
}
