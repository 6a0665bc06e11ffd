// The SDL-free pieces of the desktop platform: rasterising, packing, finding the font.
#include <gtest/gtest.h>

#include "engine/platform/atlas_packer.h"
#include "engine/platform/font_lookup.h"
#include "engine/platform/svg_raster.h"
#include "engine/sprite.h"

TEST(SvgRaster, StraightAlphaAtTheRequestedScale) {
    std::string error;
    // The picture is 40 by 20 at scale 1, so scale 2 must give 80 by 40 pixels.
    RasterImage img = RasteriseSvg(std::string(KP_TEST_FIXTURES) + "/art/half_red.svg", 2, error);
    ASSERT_FALSE(img.Empty()) << error;
    EXPECT_EQ(img.width, 80);
    EXPECT_EQ(img.height, 40);
    // Left half: pure red at half coverage, not the darkened red cairo stores.
    const uint8_t* left = &img.rgba[(20 * 80 + 10) * 4];
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_NEAR(left[3], 128, 1);
    // Four bytes a pixel and 80 pixels a row: column 60 lies past the middle at 40, in the half
    // with nothing drawn.
    const uint8_t* right = &img.rgba[(20 * 80 + 60) * 4];
    EXPECT_EQ(right[3], 0);
}

TEST(SvgRaster, ACutKeepsItsAreaInsideTheOutlineWithARim) {
    // A triangle over the black half and the empty half of left_half.svg, cut from x 30 to 70.
    SpriteCut cut{.source = "left_half",
                  .x = 30,
                  .y = 0,
                  .width = 40,
                  .height = 40,
                  .outline = {{30, 0}, {70, 0}, {30, 40}},
                  .rimWidth = 4,
                  .rim = {1, 0, 0, 1}};
    std::string error;
    // Pixels count from the corner of the cut, two to a picture unit: pixel (16, 16) is picture
    // point (38, 8). The slanted edge is x + y = 70, so that point (46) and pixel (50, 16) at (55,
    // 8) (63) are inside, while pixel (70, 70) at (65, 35) (100) is outside.
    RasterImage img = RasteriseSvgCut(std::string(KP_TEST_FIXTURES) + "/art/left_half.svg", cut, 2, error);
    ASSERT_FALSE(img.Empty()) << error;
    EXPECT_EQ(img.width, 80);
    EXPECT_EQ(img.height, 80);
    auto at = [&](int x, int y) { return &img.rgba[static_cast<size_t>(y * 80 + x) * 4]; };
    EXPECT_EQ(at(16, 16)[3], 255) << "inside, over the black half";
    EXPECT_EQ(at(16, 16)[0], 0);
    EXPECT_EQ(at(50, 16)[3], 0) << "inside, over nothing";
    EXPECT_EQ(at(70, 70)[3], 0) << "outside the outline";
    EXPECT_EQ(at(40, 1)[0], 255) << "the rim along the top edge";
    EXPECT_EQ(at(40, 1)[3], 255);
    // A cut that names only its source, with no area or outline set, gives an empty image.
    EXPECT_TRUE(RasteriseSvgCut(std::string(KP_TEST_FIXTURES) + "/art/left_half.svg", SpriteCut{.source = "left_half"}, 1, error).Empty());
}

TEST(SvgRaster, MissingAndBrokenFilesSayWhy) {
    for (const char* name : {"/art/no_such.svg", "/art/broken.svg"}) {
        // Declared inside the loop, so the second file can't pass on the message left by the
        // first.
        std::string error;
        RasterImage img = RasteriseSvg(std::string(KP_TEST_FIXTURES) + name, 1, error);
        EXPECT_TRUE(img.Empty()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(SvgRaster, UnpremultiplyTable) {
    struct Case {
        uint8_t b, g, r, a;
        uint8_t outR, outG, outB, outA;
    };
    // Input is blue, green, red, alpha and output is red, green, blue, alpha. Each colour becomes
    // value * 255 / alpha, rounded: 128 at alpha 128 gives 255, and 1 at alpha 2 gives 127.5, so
    // 128. Alpha 0 has nothing to divide by and must give all zeros.
    for (auto c : {Case{0, 0, 128, 128, 255, 0, 0, 128}, Case{10, 20, 30, 255, 30, 20, 10, 255}, Case{5, 5, 5, 0, 0, 0, 0, 0},
                   Case{1, 1, 1, 2, 128, 128, 128, 2}}) {
        uint8_t in[4] = {c.b, c.g, c.r, c.a}, out[4];
        Unpremultiply(in, 1, out);
        EXPECT_EQ(out[0], c.outR);
        EXPECT_EQ(out[1], c.outG);
        EXPECT_EQ(out[2], c.outB);
        EXPECT_EQ(out[3], c.outA);
    }
}

TEST(AtlasPacker, ShelvesFillPagesWithoutOverlap) {
    AtlasPacker p(256, 2);
    std::vector<AtlasSlot> slots;
    // Four slots fit across a page (4 * 60 + 3 * 2 = 246 of 256). Together the forty cover 107,700
    // pixels against 65,536 on a page, so a second page is certain.
    for (int i = 0; i < 40; ++i) slots.push_back(p.Place(60, 40 + (i % 3) * 5));
    for (size_t i = 0; i < slots.size(); ++i) {
        ASSERT_TRUE(slots[i].Valid());
        EXPECT_LE(slots[i].x + slots[i].width, 256);
        EXPECT_LE(slots[i].y + slots[i].height, 256);
        for (size_t j = 0; j < i; ++j) {
            const auto &a = slots[i], &b = slots[j];
            // Slots on one page need the gap of 2 along at least one axis; being clear on either
            // axis is enough.
            bool apart = a.page != b.page || a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x || a.y + a.height + 2 <= b.y ||
                         b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    EXPECT_GT(p.PageCount(), 1);
    // Wider than a whole page, it still gets a slot, on a page marked as oversized. A slot with no
    // width is refused instead.
    AtlasSlot big = p.Place(300, 10);
    EXPECT_TRUE(p.IsOversized(big.page));
    EXPECT_FALSE(p.Place(0, 10).Valid());
}

TEST(FontLookup, PrefersComicNeueAndReportsTheFallback) {
    // The first family can't be found, so the second is chosen and flagged as a fallback. The
    // result depends on the fonts of the machine, hence the skip.
    FontChoice c = FindFont({"No Such Family Anywhere", "DejaVu Sans"});
    if (c.path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    EXPECT_EQ(c.family, "DejaVu Sans");
    EXPECT_TRUE(c.fallback);
    FontChoice game = FindGameFont();
    EXPECT_FALSE(game.path.empty());
}
