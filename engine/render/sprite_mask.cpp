/*
 * Keeps a shared list of the enabled masks in the order they were enabled, and computes a mask's
 * rectangle in world space.
 */
#include "engine/render/sprite_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace {
std::vector<SpriteMask*>& List() {
    static std::vector<SpriteMask*> list;
    return list;
}
}  // namespace

SpriteMask::~SpriteMask() { Unlist(); }

void SpriteMask::OnEnable() {
    if (listed) return;
    List().push_back(this);
    listed = true;
}

void SpriteMask::OnDisable() { Unlist(); }

void SpriteMask::Unlist() {
    if (!listed) return;
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    listed = false;
}

const std::vector<SpriteMask*>& SpriteMask::Active() { return List(); }

// Parent rotation can move the centre, but the sides stay axis-aligned. The absolute value keeps
// mirrored masks positive: width 2 at scale -3 gives 6.
Rect SpriteMask::WorldRect() const {
    Vector3 scale = transform().LossyScale();
    Vector3 c = transform().TransformPoint(Vector3(offset));
    float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}
