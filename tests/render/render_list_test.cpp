/*
 * Checks how scene objects turn into drawing: which renderers reach the render list and in what
 * order, how masks clip them, and what vertices sprites and lines produce. Tests that create
 * objects first make a Harness, which holds the world they live in. The list tests then step it
 * once before calling BuildRenderList, while the mesh tests call BuildMesh directly with no step.
 * The last test checks that the main camera does not outlive its world.
 */
#include "engine/render/render_list.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_object.h"

namespace {
// At the default 100 pixels comes out one world unit wide, which the mesh tests below rely on for
// their half-unit corners.
SpritePtr Square(float px = 100) {
    auto s = std::make_shared<Sprite>();
    s->name = "test/square";
    s->pixelWidth = s->pixelHeight = px;
    return s;
}

// Returns the component; callers reach its object through sceneObject(). Creation order matters,
// because it settles ties in the list.
SpriteRenderer& AddSprite(const std::string& name, const std::string& layer, int order, float z = 0) {
    auto& o = SceneObject::Create(name);
    o.transform.localPosition = {0, 0, z};
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Square();
    r.sortingLayerName = layer;
    r.sortingOrder = order;
    return r;
}

// Builds the list afresh on each call and identifies items by object name, so names within a test
// should differ.
std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    for (auto& item : BuildRenderList()) names.push_back(item.renderer->sceneObject().name());
    return names;
}
}  // namespace

TEST(RenderList, SortsByLayerThenOrderThenDepthThenCreation) {
    Harness h;
    AddSprite("fg", "Foreground", -5);
    AddSprite("default 2", "Default", 2);
    // Layer outweighs order: this 10 is still drawn before the -5 in Foreground. Within equal
    // layer and order, larger z is farther and drawn first (3, then 0, then -1), and the two at z
    // 0 keep the order they were created in.
    AddSprite("bg", "Background", 10);
    AddSprite("default 1 near", "Default", 1, -1);
    AddSprite("default 1 far", "Default", 1, 3);
    AddSprite("default 1 first", "Default", 1, 0);
    AddSprite("default 1 second", "Default", 1, 0);
    h.Step();
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"bg", "default 1 far", "default 1 first", "default 1 second", "default 1 near",
                                                     "default 2", "fg"}));
}

TEST(RenderList, LeavesOutInactiveDisabledAndDestroyed) {
    Harness h;
    AddSprite("shown", "Default", 0);
    AddSprite("hidden", "Default", 0).sceneObject().SetActive(false);
    AddSprite("disabled", "Default", 0).SetEnabled(false);
    Destroy(AddSprite("gone", "Default", 0).sceneObject());
    // The list is read only after a step, so this test does not settle what it holds in the same
    // frame as the Destroy call.
    h.Step();
    EXPECT_EQ(DrawOrder(), std::vector<std::string>{"shown"});
}

TEST(RenderList, UnknownLayerIsLoggedAndDrawnOnTop) {
    Harness h;
    ScopedLogCapture log;
    // The orders are set against the expected result, -100 here and 100 in UI, so only the unknown
    // layer can put this one on top.
    AddSprite("odd", "NoSuchLayer", -100);
    AddSprite("ui", "UI", 100);
    h.Step();
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"ui", "odd"}));
    EXPECT_TRUE(log->Contains("\"NoSuchLayer\" was not defined", LogLevel::Warning));
    // Layers are defined by a static call and not through the harness, so the usual five are set
    // again for the tests that follow.
    SortingLayers::Define({"Background", "Default", "Foreground", "Effects", "UI"});
}

TEST(RenderList, MaskClipsOnlyTheRenderersThatOptIn) {
    Harness h;
    auto& maskObj = SceneObject::Create("Mask");
    maskObj.transform.localPosition = {1, 2, 0};
    maskObj.transform.localScale = {2, 1, 1};
    maskObj.AddComponent<SpriteMask>().size = {3, 4};
    auto& inside = AddSprite("inside", "Default", 0);
    inside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    // This sprite sits under the mask's object as well as opting in; "free" does neither. Their
    // orders 0 and 1 fix which list entry is which.
    inside.sceneObject().transform.SetParent(&maskObj.transform);
    AddSprite("free", "Default", 1);
    h.Step();
    auto list = BuildRenderList();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_TRUE(list[0].clip.has_value());
    // The mask's 3 by 4 size times its scale gives 6 by 4, centred on (1, 2): left is 1 - 3 = -2
    // and bottom is 2 - 2 = 0.
    EXPECT_EQ(*list[0].clip, (Rect{-2, 0, 6, 4}));
    EXPECT_FALSE(list[1].clip.has_value());
}

TEST(SpriteRendererMesh, SimpleFlippedAndRotated) {
    Harness h;
    auto& r = AddSprite("s", "Default", 0);
    r.sceneObject().transform.localPosition = {10, 0, 0};
    Mesh m;
    r.BuildMesh(m);
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].position, (Vector2{9.5f, -0.5f}));
    EXPECT_EQ(m.vertices[0].uv, (Vector2{0, 1}));  // bottom left samples the picture's bottom left
    // A flip moves the corner positions and leaves the texture coordinates with their vertices, so
    // vertex 0 goes from 10 - 0.5 to 10 + 0.5.
    r.flipX = true;
    m.Clear();
    r.BuildMesh(m);
    EXPECT_EQ(m.vertices[0].position, (Vector2{10.5f, -0.5f}));  // the left corner now sits on the right
    EXPECT_EQ(m.vertices[0].uv, (Vector2{0, 1}));
    r.flipX = false;
    // Degrees, counter-clockwise about the object's own position: the corner offset (-0.5, -0.5)
    // turns into (0.5, -0.5), then 10 is added to x.
    r.sceneObject().transform.localRotation = 90;
    m.Clear();
    r.BuildMesh(m);
    EXPECT_NEAR(m.vertices[0].position.x, 10.5f, 1e-5f);
    EXPECT_NEAR(m.vertices[0].position.y, -0.5f, 1e-5f);
}

TEST(SpriteRendererMesh, SlicedKeepsBordersAtTheirSize) {
    Harness h;
    auto sprite = std::make_shared<Sprite>();
    sprite->pixelWidth = sprite->pixelHeight = 100;
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 20;
    auto& r = AddSprite("panel", "Default", 0);
    r.sprite = sprite;
    r.drawMode = SpriteDrawMode::Sliced;
    r.size = {4, 2};
    Mesh m;
    r.BuildMesh(m);
    // Nine cells of four vertices each, with none shared between cells.
    ASSERT_EQ(m.vertices.size(), 36u);
    // The bottom-left cell is exactly the 0.2-unit border, whatever the size.
    EXPECT_EQ(m.vertices[0].position, (Vector2{-2, -1}));
    // Vertex 2 is the cell's top right corner: 20 pixels are 0.2 units in from (-2, -1). In the
    // texture that is 20 / 100 from the left and, as v runs downwards, 1 - 0.2 = 0.8.
    EXPECT_EQ(m.vertices[2].position, (Vector2{-1.8f, -0.8f}));
    EXPECT_EQ(m.vertices[2].uv, (Vector2{0.2f, 0.8f}));
    EXPECT_EQ(r.WorldBounds(), (Rect{-2, -1, 4, 2}));
    // Smaller than its borders: they shrink to fit and the middle disappears.
    r.size = {0.2f, 0.2f};
    m.Clear();
    r.BuildMesh(m);
    EXPECT_EQ(m.vertices.size(), 16u);
    EXPECT_EQ(r.WorldBounds(), (Rect{-0.1f, -0.1f, 0.2f, 0.2f}));
}

TEST(LineRendererMesh, GradientAndWidthAlongTheLength) {
    Mesh m;
    // Three distinct points give two vertices each, and two segments give six indices each. Half
    // widths run from 0.1 to 0.3. Colour follows distance, not point number: the second point is 1
    // of 3 units along, so it is two thirds red.
    BuildLineMesh({{0, 0}, {1, 0}, {1, 0}, {3, 0}}, 0.2f, 0.6f, Color::Red(), Color::Blue(), m);
    ASSERT_EQ(m.vertices.size(), 6u);  // the repeated point is dropped
    EXPECT_EQ(m.indices.size(), 12u);
    EXPECT_EQ(m.vertices[0].position, (Vector2{0, 0.1f}));
    EXPECT_EQ(m.vertices[5].position, (Vector2{3, -0.3f}));
    Color mid = m.vertices[2].color;  // a third of the way
    EXPECT_NEAR(mid.r, 2.0f / 3, 1e-5f);
    EXPECT_NEAR(mid.b, 1.0f / 3, 1e-5f);
    Mesh none;
    // A single point has no direction to widen across, so nothing is added.
    BuildLineMesh({{1, 1}}, 1, 1, Color::White(), Color::White(), none);
    EXPECT_TRUE(none.vertices.empty());
}

TEST(LineRendererMesh, MitredCornerKeepsTheWidth) {
    Mesh m;
    BuildLineMesh({{0, 0}, {1, 0}, {1, 1}}, 0.2f, 0.2f, Color::White(), Color::White(), m);
    // At the right-angle corner the outer vertex sits on both offset edges.
    EXPECT_NEAR(m.vertices[3].position.x, 1.1f, 1e-5f);
    EXPECT_NEAR(m.vertices[3].position.y, -0.1f, 1e-5f);
}

TEST(LineRendererMesh, LocalPointsFollowTheObject) {
    Harness h;
    auto& o = SceneObject::Create("Line");
    o.transform.localPosition = {5, 0, 0};
    auto& line = o.AddComponent<LineRenderer>();
    line.points = {{0, 0, 0}, {1, 0, 0}};
    line.useWorldSpace = false;
    Mesh m;
    line.BuildMesh(m);
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_NEAR(m.vertices[0].position.x, 5, 1e-5f);
    // The same points are now taken as world positions, so the object's offset of 5 no longer
    // counts.
    line.useWorldSpace = true;
    m.Clear();
    line.BuildMesh(m);
    EXPECT_NEAR(m.vertices[0].position.x, 0, 1e-5f);
}

TEST(CameraList, SurvivesAWorldTornDownWithItsCamera) {
    {
        // The inner scope destroys the world before the last check. Camera::main() is static, so a
        // camera that stayed registered would leave it pointing at a destroyed object.
        Harness h;
        SceneObject::Create("Main Camera").AddComponent<Camera>();
        h.Step();
        EXPECT_NE(Camera::main(), nullptr);
    }
    EXPECT_EQ(Camera::main(), nullptr);
}
