#include <gtest/gtest.h>

#include "engine/harness.h"

TEST(Smoke, HarnessSteps) {
    Harness h;
    SceneObject::Create("A");
    h.Step(3);
    EXPECT_NE(SceneObject::Find("A"), nullptr);
}
