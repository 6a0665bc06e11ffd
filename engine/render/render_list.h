#pragma once
// What to draw this frame, back to front: by sorting layer, then order in layer, then depth
// (a larger z is further away and draws first), then creation order.
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/render/renderer.h"

struct DrawItem {
    const Renderer* renderer = nullptr;
    std::optional<Rect> clip;  // world rectangle from a mask
};

std::vector<DrawItem> BuildRenderList();
// The same into the caller's list (cleared first), whose room is kept from frame to frame.
void BuildRenderList(std::vector<DrawItem>& out);
