#include <gtest/gtest.h>

#include "engine/harness.h"

TEST(Smoke, HarnessSteps) {
    Harness h;
    SceneObject::Create("A");
    h.Step(3);
    EXPECT_NE(SceneObject::Find("A"), nullptr);
}

#include "engine/camera.h"

// A world that ends takes its cameras with it; the next world must not find a stale one.
TEST(WorldTeardown, DeliversClosingHooks) {
    {
        Harness h;
        SceneObject::Create("Cam").AddComponent<Camera>();
        h.Step();
        EXPECT_NE(Camera::main(), nullptr);
    }
    Harness h2;
    EXPECT_EQ(Camera::main(), nullptr);
}
