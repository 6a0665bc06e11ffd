// Face paint from the map: a red stroke with the small brush, a blue one with the big brush, the
// pictures showing both, then clear and home.
#include "engine/ui/rect_transform.h"
#include "screens/face_paint/facepaint_creator.h"
#include "tests/e2e/activity_run.h"

namespace {
int PaintedPixels(const Texture2D& t) {
    int n = 0;
    for (size_t i = 3; i < t.rgba.size(); i += 4) n += t.rgba[i] > 0 ? 1 : 0;
    return n;
}
// The colour painted under a world point, or none.
Color PaintAt(Facepaint_Creator& creator, Vector2 world) {
    const Texture2D& t = *creator.Picture();
    Vector2 p = creator.ToPicture(world);
    const uint8_t* px = &t.rgba[static_cast<size_t>((static_cast<int>(p.y) * t.width + static_cast<int>(p.x)) * 4)];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}
void Stroke(PlayThrough& p, Vector2 from, Vector2 to) {
    p.h.PressWorld(from);
    p.h.DragToWorld(to, 0.4f);
    p.h.ReleaseWorld(to);
}
}  // namespace

TEST(PlayThroughFacePaint, TwoColoursTwoBrushSizesThenClear) {
    PlayThrough p("face-paint");
    ActivityRun::TopRank(p);
    if (HasFatalFailure()) return;
    p.ToTheMap();
    if (HasFatalFailure()) return;
    p.PlayFromMap(ActivityId::FacePaint, 1, "face-paint-popup");
    if (HasFatalFailure()) return;
    p.h.Advance(1);
    p.Shot("face-paint");
    // The spoken instruction, then its words go from over the forehead.
    p.h.Advance(4.5f);
    auto& creator = *SceneObject::Find("PaintArea")->GetComponent<Facepaint_Creator>();
    EXPECT_EQ(PaintedPixels(*creator.Picture()), 0);

    // Red (the first pot) with the brush as it starts, across the forehead.
    ASSERT_TRUE(p.h.Tap("PaintRed"));
    Stroke(p, {-2.5f, 2.0f}, {2.5f, 2.4f});
    const float thin = creator.brushSize;
    const Color red = PaintAt(creator, {0, 2.2f});
    EXPECT_GT(red.a, 0.9f);
    EXPECT_GT(red.r, red.b);
    p.Shot("red-thin-stroke");

    // Blue, and the size slider dragged to its big end, across the chin.
    ASSERT_TRUE(p.h.Tap("PaintBlue"));
    SceneObject* track = SceneObject::Find("BrushSize");
    ASSERT_NE(track, nullptr);
    const Rect r = track->GetComponent<RectTransform>()->ScreenRect();
    ASSERT_TRUE(p.h.Press("BrushKnob"));
    p.h.DragToScreen({r.x + r.width, r.y + r.height / 2}, 0.3f);
    p.h.Release();
    EXPECT_GT(creator.brushSize, thin * 2) << "the slider did not make the brush bigger";
    Stroke(p, {-2.0f, -2.6f}, {2.0f, -2.2f});
    const Color blue = PaintAt(creator, {0, -2.4f});
    EXPECT_GT(blue.b, blue.r);
    // The big brush reaches further from its line than the small one did.
    EXPECT_GT(PaintAt(creator, {0, -2.4f + creator.brushSize * 0.4f}).a, 0.9f);
    EXPECT_LT(PaintAt(creator, {0, 2.2f + creator.brushSize * 0.4f}).a, 0.1f);
    EXPECT_EQ(PaintAt(creator, {0, 2.2f}), red) << "the blue paint recoloured the red line";
    p.Shot("two-colours-two-sizes");

    ASSERT_TRUE(p.h.Tap("ClearButton"));
    p.h.Step(2);
    EXPECT_EQ(PaintedPixels(*creator.Picture()), 0);
    p.Shot("cleared");

    ASSERT_TRUE(p.h.Tap("HomeButton"));
    ASSERT_TRUE(p.WaitForScene("MinigameSelection", 15)) << PlayThrough::Scene();
    EXPECT_TRUE(p.Passed("Loading", "MinigameSelection"));
}
