/*
 * Turns a posed skeleton into screen quads. Each slot's sprite corners are carried up the
 * transform chain into the space of this component's object, moved so the skeleton's bounds are
 * centred, then scaled and flipped into the screen rectangle.
 */
#include "engine/ui/skeleton_graphic.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/skeleton.h"

namespace {
// A point of `from`'s space in the space of its ancestor `root`.
Vector2 InRoot(const Transform& from, const Transform& root, Vector2 p) {
    // Each step applies scale, then rotation, then position, taking the point into the parent's
    // space. The root's own transform is left out, since the screen rectangle already places the
    // element.
    for (const Transform* t = &from; t && t != &root; t = t->Parent()) {
        const float rad = t->localRotation * kDegToRad, c = std::cos(rad), s = std::sin(rad);
        const float x = p.x * t->localScale.x, y = p.y * t->localScale.y;
        p = {t->localPosition.x + c * x - s * y, t->localPosition.y + s * x + c * y};
    }
    return p;
}
}  // namespace

void SkeletonGraphic::Quads(Rect screenRect, std::vector<Quad>& out, bool hiddenToo) const {
    out.clear();
    const auto* skeleton = GetComponent<Skeleton>();
    const SkeletonData* data = skeleton ? skeleton->Data() : nullptr;
    if (!data || data->bounds.width <= 0 || data->bounds.height <= 0) return;
    // The smaller ratio wins: bounds of 200 x 100 in a 100 x 100 rectangle give 0.5.
    const float scale = std::min(std::abs(screenRect.width) / data->bounds.width, std::abs(screenRect.height) / data->bounds.height);
    // A negative width mirrors the skeleton, as it does an image.
    const float sx = screenRect.width < 0 ? -scale : scale;
    const Vector2 centre = screenRect.Center(), boundsCentre = data->bounds.Center();
    const Transform& root = transform();
    for (const Skeleton::SlotState& slot : skeleton->Slots()) {
        const SceneObject* object = slot.object.get();
        if (!slot.sprite || !object || (!hiddenToo && !object->activeInHierarchy())) continue;
        const Vector2 half = slot.sprite->WorldSize() / 2;
        const Vector2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        Quad q{slot.sprite, {}};
        for (int k = 0; k < 4; ++k) {
            const Vector2 p = InRoot(object->transform, root, local[k]) - boundsCentre;
            // Screen y runs down, hence the minus: at scale 0.5, a point 20 above the centre lands
            // 10 pixels higher.
            q.corners[k] = {centre.x + p.x * sx, centre.y - p.y * scale};
        }
        out.push_back(std::move(q));
    }
}
