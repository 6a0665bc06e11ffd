#pragma once
// Where a small finger reaches a button: at least 1/12 of the screen high and wide, its middle out
// of the bottom corners (a square a quarter of the screen's height), which the hands holding a
// phone or tablet cover.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

inline ::testing::AssertionResult EasyToReach(const std::string& name) {
    SceneObject* o = SceneObject::Find(name);
    auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rect) return ::testing::AssertionFailure() << "no interface object \"" << name << "\"";
    constexpr float w = Canvas::kReferenceWidth, h = Canvas::kReferenceHeight, corner = h / 4;
    const Rect r = rect->CanvasRect();  // from the bottom left, y up
    const Vector2 c = r.Center();
    if (r.width < h / 12 || r.height < h / 12)
        return ::testing::AssertionFailure() << name << " is " << r.width << " x " << r.height << ", under " << h / 12;
    if (c.y < corner && (c.x < corner || c.x > w - corner))
        return ::testing::AssertionFailure() << name << " sits in a bottom corner, at " << c.x << ", " << c.y;
    return ::testing::AssertionSuccess();
}
