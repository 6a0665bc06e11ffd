// The finger-painting tool on a small painting area: the finger through the Harness, the picture
// read back pixel by pixel.
#include "screens/face_paint/facepaint_creator.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "screens/face_paint/colour_change.h"

namespace {
// What the scene binds to a touch on the area: a new line at the finger.
struct NewLineOnTouch : Component {
    void OnTouchDown() override { GetComponent<Facepaint_Creator>()->CreateLine(); }
};

const ColourGradient kRed{{1, 0, 0, 1}, {1, 0, 0, 1}};
const ColourGradient kBlue{{0, 0, 1, 1}, {0, 0, 1, 1}};

// A 1080 x 540 painting area in the middle of the screen: 10 x 5 world units, 108 pixels a unit.
struct PaintFixture {
    Harness h;
    Facepaint_Creator* creator = nullptr;

    explicit PaintFixture(bool withSurface = true) {
        Log::SetConsole(false);
        SceneObject::Create("Main Camera").AddComponent<Camera>();
        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& area = CreateUIObject("PaintArea", canvas, {1080, 540});
        auto& raw = area.AddComponent<RawImage>();
        creator = &area.AddComponent<Facepaint_Creator>();
        area.AddComponent<NewLineOnTouch>();
        creator->Red = kRed;
        creator->Blue = kBlue;
        creator->SetColourRed();
        creator->brushSize = 0.2f;
        if (withSurface) creator->surface = raw;
        h.Step();
    }
    const Texture2D& picture() const { return *creator->Picture(); }
    int Alpha(Vector2 world) const {
        Vector2 p = creator->ToPicture(world);
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        return picture().rgba[static_cast<size_t>((y * picture().width + x) * 4 + 3)];
    }
    Color ColourAt(Vector2 world) const {
        Vector2 p = creator->ToPicture(world);
        const uint8_t* px = &picture().rgba[static_cast<size_t>((static_cast<int>(p.y) * picture().width + static_cast<int>(p.x)) * 4)];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
    }
    int PaintedPixels() const {
        int n = 0;
        for (size_t i = 3; i < picture().rgba.size(); i += 4) n += picture().rgba[i] > 0 ? 1 : 0;
        return n;
    }
    int Lines() const { return creator->transform().ChildCount(); }
    // Down at `from`, one frame to `to` (a very fast finger), and up there.
    void Stroke(Vector2 from, Vector2 to) {
        h.PressWorld(from);
        h.DragToWorld(to, 0);
        h.ReleaseWorld(to);
    }
};
}  // namespace

TEST(FacePaint, AFastStrokeIsOneSolidLineOfTheBrushWidth) {
    PaintFixture f;
    ASSERT_EQ(f.picture().width, 1080);
    f.Stroke({-4, 0}, {4, 0});
    ASSERT_EQ(f.Lines(), 1);
    // Every pixel along the way is painted, though the finger crossed it in one frame.
    for (float x = -4; x <= 4; x += 0.05f) ASSERT_EQ(f.Alpha({x, 0}), 255) << x;
    // 0.2 units wide: painted 0.08 from the middle, clear 0.14 from it.
    EXPECT_EQ(f.Alpha({0, 0.08f}), 255);
    EXPECT_EQ(f.Alpha({0, 0.14f}), 0);
    EXPECT_EQ(f.Alpha({4.2f, 0}), 0) << "painted past the end";
    // A band 21.6 pixels wide (22 rows of pixel centres, soft edges included) with round ends.
    EXPECT_NEAR(f.PaintedPixels(), 8 * 108 * 22 + 3.14 * 11 * 11, 200);
    auto& line = *f.creator->thisLine->GetComponent<LineRenderer>();
    EXPECT_FALSE(line.enabled()) << "drawn twice: as a line and in the picture";
    EXPECT_FALSE(f.creator->created);
    EXPECT_FALSE(f.creator->thisLine->GetComponent<LineDrawer>()->enabled());
}

TEST(FacePaint, NothingIsDrawnBeforeALineOrOutsideTheArea) {
    PaintFixture f;
    // Over the area with no line (the scene makes none here): nothing is painted.
    f.creator->sceneObject().GetComponent<NewLineOnTouch>()->SetEnabled(false);
    f.h.PressWorld({-2, 1});
    f.h.DragToWorld({2, 1}, 0.2f);
    f.h.Release();
    EXPECT_EQ(f.PaintedPixels(), 0);
    EXPECT_EQ(f.Lines(), 0);
    // A line begun on the area paints nothing while the finger is off it.
    f.creator->sceneObject().GetComponent<NewLineOnTouch>()->SetEnabled(true);
    f.h.PressWorld({0, 0});
    f.h.DragToWorld({0, 4}, 0.2f);
    f.h.Release();
    EXPECT_EQ(f.Alpha({0, 2.3f}), 0);
}

TEST(FacePaint, StrokesJoinUntilANewLineAndKeepTheirColourAndSize) {
    PaintFixture f;
    f.Stroke({-4, 1}, {-1, 1});
    Ref<SceneObject> first = f.creator->thisLine;
    // Changing colour and size halfway leaves the line as it began.
    f.creator->SetColourBlue();
    f.creator->brushSize = 0.6f;
    // A second stroke with no new line carries on the first, joined by a straight piece.
    f.creator->sceneObject().GetComponent<NewLineOnTouch>()->SetEnabled(false);
    f.Stroke({1, 1}, {4, 1});
    EXPECT_EQ(f.Lines(), 1);
    EXPECT_EQ(first->GetComponent<LineRenderer>()->positionCount(), 4);
    EXPECT_EQ(f.Alpha({0, 1}), 255) << "the join";
    EXPECT_EQ(f.ColourAt({3, 1}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(f.Alpha({3, 1.2f}), 0) << "the first line grew wider";
    // The next line takes the new colour and size.
    f.creator->sceneObject().GetComponent<NewLineOnTouch>()->SetEnabled(true);
    f.Stroke({-4, -1}, {4, -1});
    EXPECT_EQ(f.Lines(), 2);
    EXPECT_EQ(f.ColourAt({0, -1}), (Color{0, 0, 1, 1}));
    EXPECT_EQ(f.Alpha({0, -1.25f}), 255);
}

TEST(FacePaint, ClearingOrDestroyingLinesPaintsThePictureAgain) {
    PaintFixture f;
    f.Stroke({-4, 1}, {4, 1});
    f.Stroke({-4, -1}, {4, -1});
    ASSERT_EQ(f.Lines(), 2);
    // The game wipes one line (as a level does between tasks): the other stays painted.
    Destroy(f.creator->transform().GetChild(0).sceneObject());
    f.h.Step(2);
    EXPECT_EQ(f.Alpha({0, 1}), 0);
    EXPECT_EQ(f.Alpha({0, -1}), 255);
    f.creator->ClearLines();
    f.h.Step(2);
    EXPECT_EQ(f.Lines(), 0);
    EXPECT_EQ(f.PaintedPixels(), 0);
    EXPECT_FALSE(f.creator->thisLine);
}

TEST(FacePaint, ReleaseSimplifiesWhenTheLineAsksForIt) {
    PaintFixture f;
    f.creator->Line = Prefab{"Line", [](SceneObject& root) {
                                 root.AddComponent<LineRenderer>();
                                 root.AddComponent<LineDrawer>().simplifyLine = true;
                             }};
    f.h.PressWorld({-4, 0});
    f.h.DragToWorld({0, 0}, 0.3f);
    f.h.DragToWorld({0, 2}, 0.3f);
    auto* line = f.creator->thisLine->GetComponent<LineRenderer>();
    EXPECT_GT(line->positionCount(), 10);
    f.h.ReleaseWorld({0, 2});
    EXPECT_EQ(line->positionCount(), 3) << "a straight run and a corner";
    EXPECT_EQ(f.creator->thisLine->name(), "Line(Clone)");
}

TEST(FacePaint, WithoutASurfaceTheErrorIsLoggedAndLinesStillShow) {
    ScopedLogCapture log;
    PaintFixture f(false);
    EXPECT_TRUE(log->Contains("no surface", LogLevel::Error));
    f.Stroke({-4, 0}, {4, 0});
    ASSERT_EQ(f.Lines(), 1);
    auto* line = f.creator->thisLine->GetComponent<LineRenderer>();
    EXPECT_TRUE(line->enabled());
    EXPECT_GE(line->positionCount(), 2);
}

TEST(SimplifyPoints, KeepsEndsAndCornersDropsTheRest) {
    std::vector<Vector3> straight{{0, 0}, {1, 0.001f}, {2, 0}, {3, 0}};
    EXPECT_EQ(SimplifyPoints(straight, 0.01f).size(), 2u);
    std::vector<Vector3> corner{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    auto kept = SimplifyPoints(corner, 0.01f);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1], (Vector3{2, 0}));
    EXPECT_EQ(SimplifyPoints({{0, 0}, {1, 1}}, 1).size(), 2u);
}

TEST(ColourCycling, PassesThroughEachColourInTurnFromWhite) {
    Harness h;
    Log::SetConsole(false);
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& image = CreateUIObject("Deco", canvas).AddComponent<Image>();
    auto& cycle = canvas.AddComponent<ColorChange>();
    cycle.sprites = {image};
    const Color c0{1, 0, 0, 1}, c1{0, 1, 0, 1}, c2{0, 0, 1, 1};
    cycle.allowedColours = {c0, c1, c2};
    h.Step();
    EXPECT_EQ(image.color, Color::White());
    auto near = [](Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.06f; };
    for (Color want : {c1, c2, c0, c1}) {
        h.Advance(1);
        EXPECT_TRUE(near(image.color, want)) << image.color.r << "," << image.color.g << "," << image.color.b;
    }
    h.Advance(0.5f);
    EXPECT_TRUE(near(image.color, Color::Lerp(c1, c2, 0.5f)));

    ScopedLogCapture log;
    canvas.AddComponent<ColorChange>();
    h.Step();
    EXPECT_TRUE(log->Contains("no colours", LogLevel::Error));
}
