// The SDL platform in-process: what it draws (off screen, read back pixel by pixel) and how it
// turns window events into the game's (SDL's dummy video driver, no display needed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl_event_injection.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {
struct Rgb {
    int r, g, b;
};

class OffscreenDraw : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = Assets::Root();
        Assets::SetRoot(KP_TEST_FIXTURES);
        Sprite::ClearCache();
        PlatformOptions o;
        o.mode = PlatformMode::Offscreen;
        o.width = 320;
        o.height = 180;
        platform = CreateSdlPlatform(o);
        SceneObject::Create("Main Camera").AddComponent<Camera>().backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    }
    void TearDown() override {
        platform.reset();
        Sprite::ClearCache();
        Assets::SetRoot(savedRoot);
        Screen::Set(1920, 1080);
    }
    // 18 screen pixels a world unit: 180 pixels show 10 units.
    SpriteRenderer& Square(const std::string& name, Vector3 at, Color color, int order = 0, const std::string& art = "art/solid") {
        auto& o = SceneObject::Create(name);
        o.transform.localPosition = at;
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = Sprite::Load(art.substr(4));
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    Rgb At(const RasterImage& img, int x, int y) const {
        const uint8_t* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    RasterImage Shot() {
        h.Step();
        std::string path = h.dataDir() + "/shot.png";
        EXPECT_TRUE(platform->SaveScreenshot(path));
        RasterImage img;
        std::string error;
        EXPECT_TRUE(ReadPng(path, img, error)) << error;
        return img;
    }

    Harness h;
    std::unique_ptr<Platform> platform;
    std::string savedRoot;
};

// Makes a hidden copy of its template when it starts, as a pool does.
class HiddenCopyMaker : public Component {
public:
    Prefab prefab;
    Ref<SceneObject> copy;
    void Start() override {
        SceneObject& made = Instantiate(prefab);
        made.SetActive(false);
        copy = made;
    }
};

void ExpectColour(Rgb got, Rgb want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 8) << where;
    EXPECT_NEAR(got.g, want.g, 8) << where;
    EXPECT_NEAR(got.b, want.b, 8) << where;
}
}  // namespace

TEST_F(OffscreenDraw, TintOrderFlipMaskPlaceholderAndFill) {
    ASSERT_TRUE(platform->Ok());
    Square("Red", {-6, 0, 0}, Color::Red());
    Square("Green On Top", {0, 0, 0}, Color::Green(), 1);
    Square("Blue Below", {0, 0, 0}, Color::Blue(), 0);
    auto& flipped = Square("Flipped", {3, -2.5f, 0}, Color::White(), 0, "art/left_half");
    flipped.flipX = true;
    auto& mask = SceneObject::Create("Mask");
    mask.transform.localPosition = {5, 0, 0};
    mask.AddComponent<SpriteMask>().size = {1, 1};
    auto& masked = Square("Masked", {5, 0, 0}, Color::White());
    masked.sceneObject().transform.localScale = {2, 2, 1};
    masked.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    {
        ScopedLogCapture log;
        Square("Missing", {-3, 2, 0}, Color::White(), 0, "art/no_such_picture");
        EXPECT_TRUE(log->Contains("no_such_picture", LogLevel::Error));
    }
    auto& line = SceneObject::Create("Line").AddComponent<LineRenderer>();
    line.points = {{-8, -4, 0}, {8, -4, 0}};
    line.SetWidth(0.5f);
    line.startColor = Color::Red();
    line.endColor = Color::Blue();
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& bar = CreateUIObject("Bar", canvas, {400, 120}, {0, 400});
    auto& img = bar.AddComponent<Image>();
    img.sprite = Sprite::Load("solid");
    img.color = Color::Yellow();
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0.5f);

    // Software drawing bakes tinted and flipped pictures after a few frames: both paths agree.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        RasterImage shot = Shot();
        ASSERT_EQ(shot.width, 320);
        ExpectColour(At(shot, 52, 90), {255, 0, 0}, "tinted red");
        ExpectColour(At(shot, 160, 90), {0, 255, 0}, "higher order on top");
        ExpectColour(At(shot, 214 + 5, 135), {0, 0, 0}, "flipped: the black half on the right");
        ExpectColour(At(shot, 214 - 5, 135), {128, 128, 128}, "flipped: the clear half on the left");
        ExpectColour(At(shot, 250, 90), {255, 255, 255}, "masked, inside");
        ExpectColour(At(shot, 250 + 14, 90), {128, 128, 128}, "masked, outside the mask");
        ExpectColour(At(shot, 106, 54), {255, 0, 255}, "missing art placeholder");
        ExpectColour(At(shot, 160 - 20, 23), {255, 235, 4}, "filled half");
        ExpectColour(At(shot, 160 + 20, 23), {128, 128, 128}, "unfilled half");
        ExpectColour(At(shot, 160, 162), {128, 0, 128}, "the line's gradient half way");
        ExpectColour(At(shot, 20, 162), {251, 0, 4}, "the line near its start");
        ExpectColour(At(shot, 160, 162 + 7), {128, 128, 128}, "beside the line");
    }
}

// A picture painted while it is on screen (a finger painting) shows its new pixels on the next
// frame, tinted or not.
TEST_F(OffscreenDraw, RawImageShowsPixelsChangedAfterItWasFirstDrawn) {
    ASSERT_TRUE(platform->Ok());
    auto pixels = std::make_shared<Texture2D>();
    pixels->width = pixels->height = 4;
    pixels->rgba.assign(4 * 4 * 4, 255);  // opaque white
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& plain = CreateUIObject("Plain", canvas, {400, 400}, {-400, 0}).AddComponent<RawImage>();
    plain.texture = pixels;
    auto& tinted = CreateUIObject("Tinted", canvas, {400, 400}, {400, 0}).AddComponent<RawImage>();
    tinted.texture = pixels;
    tinted.color = {1, 1, 1, 0.5f};
    RasterImage before = Shot();
    ExpectColour(At(before, 93, 90), {255, 255, 255}, "white at first");
    for (size_t i = 0; i < pixels->rgba.size(); i += 4) pixels->rgba[i + 1] = pixels->rgba[i + 2] = 0;  // red
    pixels->MarkChanged();
    for (int frame = 0; frame < 3; ++frame) {
        RasterImage after = Shot();
        ExpectColour(At(after, 93, 90), {255, 0, 0}, "painted red");
        ExpectColour(At(after, 227, 90), {191, 64, 64}, "painted red, half see-through over grey");
    }
}

TEST_F(OffscreenDraw, ACutSpriteDrawsItsPieceOfThePictureAtTheCutsSize) {
    ASSERT_TRUE(platform->Ok());
    // The middle square of left_half (black on its left half, clear on its right) as a diamond.
    SpriteCut cut{.source = "left_half", .x = 25, .y = 25, .width = 50, .height = 50, .outline = {{50, 25}, {75, 50}, {50, 75}, {25, 50}}};
    auto& r = Square("Cut", {0, 0, 0}, Color::White());
    r.sprite = Sprite::Cut("left_half#diamond", cut);
    EXPECT_EQ(r.sprite->WorldSize(), (Vector2{0.5f, 0.5f}));
    {
        ScopedLogCapture log;
        EXPECT_TRUE(Sprite::Cut("left_half#empty", SpriteCut{.source = "left_half"})->missing);
        EXPECT_TRUE(Sprite::Cut("gone#piece", SpriteCut{.source = "no_such_picture", .width = 5, .height = 5})->missing);
        EXPECT_TRUE(log->Contains("left_half#empty", LogLevel::Error));
        EXPECT_TRUE(log->Contains("no_such_picture", LogLevel::Error));
    }
    // Half a unit is 9 pixels; the diamond's left tip is black, its right tip and its corners clear.
    RasterImage shot = Shot();
    ExpectColour(At(shot, 157, 90), {0, 0, 0}, "the black left of the diamond");
    ExpectColour(At(shot, 163, 90), {128, 128, 128}, "the clear right of the diamond");
    ExpectColour(At(shot, 156, 86), {128, 128, 128}, "outside the diamond, in the black half");
}

TEST_F(OffscreenDraw, AnInterfaceImageWithANegativeScaleIsDrawnMirrored) {
    ASSERT_TRUE(platform->Ok());
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // 1920 x 1080 reference pixels on a 320 x 180 screen: 600 x 600 is 100 x 100 pixels, at the centre.
    auto& picture = CreateUIObject("Mirrored", canvas, {600, 600}, {});
    picture.AddComponent<Image>().sprite = Sprite::Load("left_half");
    picture.transform.localScale = {-1, 1, 1};
    RasterImage shot = Shot();
    ExpectColour(At(shot, 160 + 25, 90), {0, 0, 0}, "the black half, now on the right");
    ExpectColour(At(shot, 160 - 25, 90), {128, 128, 128}, "the clear half, now on the left");
}

// A caption popping in grows from a quarter of its size: its words grow with it on one line,
// rather than full size broken into pieces down the screen.
TEST_F(OffscreenDraw, TextInAScaledElementIsDrawnAtThatScale) {
    ASSERT_TRUE(platform->Ok());
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& plate = CreateUIObject("Plate", canvas, {900, 260}, {});
    plate.transform.localScale = {0.25f, 0.25f, 1};
    auto& label = CreateUIObject("Text", plate, {860, 220}, {});
    auto& text = label.AddComponent<Text>();
    text.text = "Well done!";
    text.fontSize = 110;
    text.color = Color::Black();
    // 1920 x 1080 on 320 x 180: the plate is 37.5 x 11 pixels at the centre.
    RasterImage shot = Shot();
    int inside = 0, outside = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (At(shot, x, y).r < 64) (std::abs(y - 90) <= 8 && std::abs(x - 160) <= 22 ? inside : outside) += 1;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// A skeleton on an interface element is drawn by the interface, each picture turned with its
// bone: the black left half of left_half, on a bone turned a quarter, ends up at the bottom.
TEST_F(OffscreenDraw, ASkeletonOnTheInterfaceDrawsItsPicturesTurnedWithTheirBones) {
    ASSERT_TRUE(platform->Ok());
    auto data = std::make_shared<SkeletonData>();
    data->bounds = {-0.5f, -0.5f, 1, 1};
    data->bones = {{"Spin", "", {}, 90}};
    data->slots = {{"Picture", "Spin", "half"}};
    data->defaultSkin.Set("Picture", "half", {Sprite::Load("left_half")});
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // 600 reference pixels are 100 screen pixels: the picture fills a square at the centre.
    CreateUIObject("Figure", canvas, {600, 600}).AddComponent<Skeleton>().Setup(data);
    for (int frame = 0; frame < 4; ++frame) {
        RasterImage shot = Shot();
        ExpectColour(At(shot, 160, 90 + 25), {0, 0, 0}, "the black half, turned to the bottom");
        ExpectColour(At(shot, 160, 90 - 25), {128, 128, 128}, "the clear half, turned to the top");
        ExpectColour(At(shot, 160 - 25, 90 + 25), {0, 0, 0}, "still a square");
    }
}

TEST(DesktopEvents, FocusTouchBackKeyAndClose) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Harness h;
    struct PauseLog : Component {
        std::vector<bool> heard;
        void OnApplicationPause(bool p) override { heard.push_back(p); }
    };
    auto& log = SceneObject::Create("Listener").AddComponent<PauseLog>();
    PlatformOptions o;
    o.width = 320;
    o.height = 180;
    o.audio = false;
    auto platform = CreateSdlPlatform(o);
    ASSERT_TRUE(platform->Ok());
    unsetenv("SDL_VIDEODRIVER");
    auto frame = [&] {
        bool open = platform->PollEvents(h.world());
        h.Step();
        return open;
    };

    InjectPlatformEvent(InjectedEvent::FocusLost);
    frame();
    InjectPlatformEvent(InjectedEvent::Minimised);
    frame();
    InjectPlatformEvent(InjectedEvent::FocusGained);
    frame();
    EXPECT_TRUE(h.world().IsPaused()) << "still minimised";
    InjectPlatformEvent(InjectedEvent::Restored);
    frame();
    EXPECT_EQ(log.heard, (std::vector<bool>{true, false}));

    // A finger and SDL's mouse copy of it make one press, not two.
    InjectPlatformEvent(InjectedEvent::FingerDown, {0.5f, 0.25f});
    InjectPlatformEvent(InjectedEvent::MouseFromTouchDown, {10, 10});
    InjectPlatformEvent(InjectedEvent::SecondFingerDown, {0.9f, 0.9f});
    frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{160, 45}));
    InjectPlatformEvent(InjectedEvent::FingerUp, {0.5f, 0.5f});
    frame();
    EXPECT_TRUE(Input::PointerUp());
    frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerDown());

    InjectPlatformEvent(InjectedEvent::MouseDown, {40, 30});
    frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{40, 30}));
    InjectPlatformEvent(InjectedEvent::MouseUp, {40, 30});
    frame();

    InjectPlatformEvent(InjectedEvent::BackKey);
    frame();
    EXPECT_TRUE(Input::BackKeyDown());

    InjectPlatformEvent(InjectedEvent::Close);
    EXPECT_FALSE(frame());
    platform.reset();
    Screen::Set(1920, 1080);
}

// What a scene can show later, each hidden at first: a pooled copy its Start makes, an officer on
// a level screen, a caption, another picture a renderer may be given. Prepared with the scene,
// they show without a picture rasterised, a font opened or a list grown.
TEST_F(OffscreenDraw, HiddenPicturesAndTextsOfAScenesStartAreReadyBeforeTheyShow) {
    ASSERT_TRUE(platform->Ok());
    if (!Harness::CountsAllocations()) GTEST_SKIP() << "this build keeps the sanitizer's allocator";
    auto& pool = SceneObject::Create("Pool").AddComponent<HiddenCopyMaker>();
    pool.prefab = Prefab{"Piece", [](SceneObject& root) { root.AddComponent<SpriteRenderer>().sprite = Sprite::Load("half_red"); }};
    auto data = std::make_shared<SkeletonData>();
    data->bounds = {-0.5f, -0.5f, 1, 1};
    data->bones = {{"Root", "", {}, 0}};
    data->slots = {{"Picture", "Root", "half"}};
    data->defaultSkin.Set("Picture", "half", {Sprite::Load("left_half")});
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& screen = CreateUIObject("Screen", canvas, {1920, 1080});
    CreateUIObject("Officer", screen, {600, 600}).AddComponent<Skeleton>().Setup(data);
    auto& words = CreateUIObject("Caption", screen, {1200, 200}, {0, 400}).AddComponent<Text>();
    words.text = "Well done!";
    words.fontSize = 150;
    words.outline = true;
    screen.SetActive(false);
    Square("Ground", {0, -4, 0}, {1, 1, 1, 1});
    SpriteRenderer& car = Square("Car", {4, -4, 0}, {1, 1, 1, 1});
    car.mayShow = {Sprite::Load("blue_top")};

    platform->PrepareScene();
    h.Step();
    platform->Draw();
    ASSERT_TRUE(pool.copy);
    const uint64_t before = Harness::Allocations();
    pool.copy->SetActive(true);
    screen.SetActive(true);
    car.sprite = car.mayShow[0];
    for (int frame = 0; frame < 3; ++frame) {
        h.Step();
        platform->Draw();
    }
    EXPECT_EQ(Harness::Allocations() - before, 0u);
    RasterImage shot = Shot();
    ExpectColour(At(shot, 160 - 25, 90), {0, 0, 0}, "the officer's picture, drawn");
}
