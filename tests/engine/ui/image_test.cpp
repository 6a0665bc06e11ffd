/*
 * Checks how an image's fill amount becomes a polygon, and how its sprite is fitted into its
 * rectangle. FillShape works in a unit square with y upwards, and FillPolygon places such a shape
 * on the image's screen rectangle, where y grows downwards. Shapes are compared by area and by the
 * corners they must contain, so neither the starting point nor the winding matters.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {
// Shoelace formula: the cross products of neighbouring points add up to twice the signed area, and
// the modulo closes the outline. Points must come in outline order; abs makes either direction
// count the same, and an empty list gives 0.
float Area(const std::vector<Vector2>& fan) {
    float twice = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
        Vector2 a = fan[i], b = fan[(i + 1) % fan.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

bool Has(const std::vector<Vector2>& pts, Vector2 p) {
    for (auto q : pts)
        if (Vector2::Distance(p, q) < 1e-4f) return true;
    return false;
}
}  // namespace

TEST(ImageFill, AmountStaysWithinZeroToOne) {
    Harness h;
    auto& img = SceneObject::Create("Bar").AddComponent<Image>();
    struct Case {
        float in, out;
    };
    // NAN needs a case of its own because comparisons with it are false, so a plain clamp can let
    // it through; here it must become 0.
    for (auto c : {Case{0.4f, 0.4f}, Case{-3, 0}, Case{1.5f, 1}, Case{NAN, 0}, Case{INFINITY, 1}, Case{1, 1}}) {
        img.SetFillAmount(c.in);
        EXPECT_EQ(img.fillAmount(), c.out) << c.in;
    }
}

TEST(ImageFill, StripsFromEachEdge) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect box;
    };
    for (auto c : {Case{FillMethod::Horizontal, FillOrigin::Left, 0.25f, {0, 0, 0.25f, 1}},
                   Case{FillMethod::Horizontal, FillOrigin::Right, 0.25f, {0.75f, 0, 0.25f, 1}},
                   Case{FillMethod::Vertical, FillOrigin::Bottom, 0.6f, {0, 0, 1, 0.6f}},
                   Case{FillMethod::Vertical, FillOrigin::Top, 0.6f, {0, 0.4f, 1, 0.6f}}}) {
        auto shape = Image::FillShape(c.method, c.origin, true, c.amount);
        ASSERT_EQ(shape.size(), 4u);
        // Two opposite corners together with the area pin the strip down: Right at 0.25 runs from
        // x 0.75 to 1, and Top at 0.6 from y 0.4 to 1.
        EXPECT_TRUE(Has(shape, {c.box.x, c.box.y}));
        EXPECT_TRUE(Has(shape, {c.box.x + c.box.width, c.box.y + c.box.height}));
        EXPECT_NEAR(Area(shape), c.amount, 1e-5);
    }
    EXPECT_TRUE(Image::FillShape(FillMethod::Horizontal, 0, true, 0).empty());
}

// The amount is a share of the angle, not of the area. An eighth from a midline to a corner is a
// triangle with legs of 0.5, area 0.125, but a sixteenth would cover about 0.052 instead of
// 0.0625, so other amounts would fail this comparison.
TEST(ImageFill, RadialSweepsFromItsOrigin) {
    // Every eighth of a turn covers an eighth of the square, so areas are exact there.
    for (int origin : {0, 1, 2, 3})
        for (bool clockwise : {true, false})
            for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f})
                EXPECT_NEAR(Area(Image::FillShape(FillMethod::Radial360, origin, clockwise, amount)), amount, 1e-4)
                    << origin << clockwise << amount;
    EXPECT_TRUE(Image::FillShape(FillMethod::Radial360, 0, true, 0).empty());
    // A quarter from the top, clockwise: the top right quarter of the square.
    auto q = Image::FillShape(FillMethod::Radial360, FillOrigin::RadialTop, true, 0.25f);
    // The square's corner has to be a point of its own: joining (0.5, 1) straight to (1, 0.5)
    // would halve the area to 0.125.
    EXPECT_EQ(q.size(), 4u);
    for (Vector2 p : {Vector2{0.5f, 0.5f}, Vector2{0.5f, 1}, Vector2{1, 1}, Vector2{1, 0.5f}}) EXPECT_TRUE(Has(q, p)) << p;
    // The same anticlockwise: the top left quarter.
    auto a = Image::FillShape(FillMethod::Radial360, FillOrigin::RadialTop, false, 0.25f);
    EXPECT_TRUE(Has(a, {0, 1}));
    EXPECT_TRUE(Has(a, {0, 0.5f}));
}

TEST(ImageFill, PolygonOnTheScreen) {
    Harness h;
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& bar = CreateUIObject("T_Progress", canvas, {400, 40});
    auto& img = bar.AddComponent<Image>();
    Rect r = img.ScreenRect();
    ASSERT_EQ(img.FillPolygon().size(), 4u);  // not a filled image: the whole rectangle
    EXPECT_NEAR(Area(img.FillPolygon()), r.width * r.height, 1e-2);
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0.5f);
    auto poly = img.FillPolygon();
    EXPECT_NEAR(Area(poly), r.width * r.height / 2, 1e-2);
    EXPECT_TRUE(Has(poly, {r.x, r.y}));
    EXPECT_TRUE(Has(poly, {r.x + r.width / 2, r.y + r.height}));
    // Vertical from the bottom fills the lower half on the screen (larger y).
    img.fillMethod = FillMethod::Vertical;
    // The amount is still 0.5 from above. The unit shape's bottom, y 0, must land on r.y +
    // r.height, so a missing flip would show up here as the upper half.
    poly = img.FillPolygon();
    EXPECT_TRUE(Has(poly, {r.x, r.y + r.height}));
    EXPECT_TRUE(Has(poly, {r.x + r.width, r.y + r.height / 2}));
}

TEST(ImageFill, PreserveAspectCentresTheSprite) {
    Harness h;
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& img = CreateUIObject("Icon", canvas, {400, 100}).AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->pixelWidth = 50;
    sprite->pixelHeight = 50;
    img.sprite = sprite;
    Rect r = img.ScreenRect();
    EXPECT_EQ(img.DrawRect(), r);
    img.preserveAspect = true;
    // A square sprite in a 400 x 100 rectangle is limited by the height, so it draws at 100 x 100
    // and the spare 300 is split into 150 on each side.
    EXPECT_EQ(img.DrawRect(), (Rect{r.x + 150, r.y, 100, 100}));
    img.SetNativeSize();
    // The native size comes from the sprite's 50 x 50 pixels, not from the fitted 100 x 100
    // rectangle.
    EXPECT_EQ(img.rectTransform()->sizeDelta, (Vector2{50, 50}));
}
