// Touch areas in the world are real colliders: a tap by name lands on the collider's centre, and
// a drag that starts on one keeps reporting to it.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/physics/collider2d.h"

namespace {
struct Recorder : Component {
    int downs = 0, drags = 0, ups = 0;
    void OnTouchDown() override { ++downs; }
    void OnTouchDrag() override { ++drags; }
    void OnTouchUp() override { ++ups; }
};
}  // namespace

TEST(WorldTouchArea, TapByNameHitsTheColliderNotTheTransform) {
    Harness h;
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    // The collider sits well away from the object's own position.
    auto& target = SceneObject::Create("Target");
    target.transform.localPosition = {-3, 0, 0};
    target.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1, 1}, .offset = {5, 2}});
    auto& rec = target.AddComponent<Recorder>();
    h.Step();

    ASSERT_TRUE(h.Tap("Target"));
    EXPECT_EQ(rec.downs, 1);
    EXPECT_EQ(rec.ups, 1);

    h.PressWorld({2, 2});
    h.DragToWorld({-4, -3}, 0.5f);
    h.Release();
    EXPECT_EQ(rec.downs, 2);
    EXPECT_GT(rec.drags, 10);
    EXPECT_EQ(rec.ups, 2);
}
