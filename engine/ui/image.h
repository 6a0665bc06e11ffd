#pragma once
// A sprite drawn in an element's rectangle. A filled image shows only part of itself: a strip
// from one edge (horizontal, vertical) or a sector swept about the centre (radial).
#include <vector>

#include "engine/sprite.h"
#include "engine/ui/graphic.h"

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts, by method: horizontal Left / Right, vertical Bottom / Top, radial the
// edge whose middle the sweep starts from.
namespace FillOrigin {
constexpr int Left = 0, Right = 1;
constexpr int Bottom = 0, Top = 1;
constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Draws the sprite at its own shape, centred in the rectangle.
    bool preserveAspect = false;

    float fillAmount() const { return fill; }
    // Kept within 0..1; a value that is not a number counts as 0.
    void SetFillAmount(float amount);

    // Where the sprite is drawn on the screen (the rectangle, narrowed when preserveAspect).
    Rect DrawRect() const;
    // The visible part as a triangle fan (the first point is the fan's centre), in screen pixels
    // within DrawRect(). A whole rectangle unless the image is filled; empty at fill 0.
    // A point's place within DrawRect() is also its texture coordinate.
    std::vector<Vector2> FillPolygon() const;
    // The same shape in the unit square (y up, 0, 0 at the lower left).
    static std::vector<Vector2> FillShape(FillMethod method, int origin, bool clockwise, float amount);
    // The same into the caller's list (cleared first), whose room is kept.
    static void FillShape(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out);
    // Sizes the rectangle to the sprite's own pixel size.
    void SetNativeSize();

private:
    float fill = 1;
};
