// The showcase's interface answers the finger, headless, as the Harness drives it.
#include <gtest/gtest.h>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "screens/engine_showcase.h"

TEST(EngineShowcase, ButtonSliderAndDrag) {
    Harness h;
    SceneCatalogue::Register(EngineShowcase::kSceneName, EngineShowcase::Build);
    ScopedLogCapture log;
    ASSERT_TRUE(h.LoadScene("EngineShowcase"));
    h.Step(2);
    // The showcase shows how a picture not drawn yet looks: a placeholder, and one clear error.
    EXPECT_EQ(log->Count("showcase/not_drawn_yet.svg\" is missing"), 1);

    ASSERT_TRUE(h.Tap("Pop Button"));
    ASSERT_TRUE(h.Tap("Pop Button"));
    EXPECT_EQ(h.Find("Tap Count")->GetComponent<Text>()->text, "Taps: 2");

    auto* slider = h.Find("Tint Slider")->GetComponent<Slider>();
    ASSERT_TRUE(h.Press("Handle"));
    Rect track = h.Find("Tint Slider")->GetComponent<RectTransform>()->ScreenRect();
    h.DragToScreen({track.x + track.width * 0.9f, track.y + track.height / 2}, 0.3f);
    h.Release();
    EXPECT_NEAR(slider->value(), 0.9f, 0.05f);
    EXPECT_NE(h.Find("Car Tinted")->GetComponent<SpriteRenderer>()->color, Color::White());

    Vector2 before = h.Find("Drag Me")->GetComponent<RectTransform>()->ScreenCentre();
    ASSERT_TRUE(h.Press("Drag Me"));
    h.DragToScreen(before + Vector2{200, 100}, 0.3f);
    h.Release();
    Vector2 after = h.Find("Drag Me")->GetComponent<RectTransform>()->ScreenCentre();
    EXPECT_NEAR(after.x - before.x, 200, 2);
    EXPECT_NEAR(after.y - before.y, 100, 2);

    // The badge in the world moves by its touch area.
    Vector3 start = h.Find("Drag Badge")->transform.Position();
    ASSERT_TRUE(h.Press("Drag Badge"));
    h.DragToWorld(Vector2(start) + Vector2{1, -0.5f}, 0.3f);
    h.Release();
    Vector3 end = h.Find("Drag Badge")->transform.Position();
    EXPECT_NEAR(end.x - start.x, 1, 0.02f);
    EXPECT_NEAR(end.y - start.y, -0.5f, 0.02f);
}
