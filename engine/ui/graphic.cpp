/*
 * Answers where a graphic lies on the screen and how much of it the masks above leave visible.
 * ClipRect finds this for a single graphic by climbing its parents, while Canvas::DrawList carries
 * the same clip downwards for a whole canvas.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

void Graphic::OnCreate() { RectTransform::Of(sceneObject()); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::ScreenRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->ScreenRect() : Rect{};
}

bool Graphic::ClipRect(Rect& clip) const {
    bool clipped = false;
    // Starts at the parent because a mask does not cut the graphic on its own object.
    for (Transform* t = transform().Parent(); t; t = t->Parent()) {
        SceneObject& o = t->sceneObject();
        auto* mask = o.GetComponent<RectMask2D>();
        auto* rt = o.GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt) continue;
        Rect r = rt->ScreenRect();
        // The first mask found is copied, as there is nothing to intersect yet. With no mask, clip
        // keeps whatever the caller had in it.
        if (!clipped) {
            clip = r;
            clipped = true;
            continue;
        }
        float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
        float x1 = std::min(clip.x + clip.width, r.x + r.width), y1 = std::min(clip.y + clip.height, r.y + r.height);
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clipped;
}
