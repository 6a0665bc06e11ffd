#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/harness.h"
#include "engine/input.h"

// A world torn down with its camera still enabled must not leave Camera::main() pointing at it:
// the next game's world positions would read freed memory.
TEST(CameraLifetime, NoCameraOutlivesItsWorld) {
    {
        Harness h;
        auto& cam = SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        ASSERT_NE(Camera::main(), nullptr);
    }
    Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    h.PressScreen({960, 540});
    EXPECT_EQ(Input::PointerWorldPosition(), (Vector3{960, 540, 0}));
}
