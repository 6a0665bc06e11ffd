/*
 * Walks the canvases' draw lists backwards and answers the first graphic under the point that
 * takes raycasts and is not clipped away there. TouchTarget then turns that graphic into the
 * object that receives the touch.
 */
#include "engine/ui/ui_pointer_hit.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {
bool HandlesTouch(const SceneObject& o) {
    for (auto& c : o.Components())
        if (!c->IsDestroyPending() && c->TouchHooks() != 0 && c->enabled()) return true;
    return false;
}

SceneObject* TouchTarget(SceneObject& hit, const SceneObject& canvasObject) {
    for (Transform* t = &hit.transform; t; t = t->Parent()) {
        if (HandlesTouch(t->sceneObject())) return &t->sceneObject();
        // Checked after the handler test, so the canvas object itself can take the touch but
        // nothing above it is asked.
        if (&t->sceneObject() == &canvasObject) break;
    }
    return &hit;
}
}  // namespace

SceneObject* UiPointerHit::HitTest(Vector2 p) {
    Canvas::AllSorted(canvases);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->DrawList(items);
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const UIDrawItem& item = *it;
            if (!item.graphic->raycastTarget || !item.screenRect.Contains(p)) continue;
            if (item.clipped && !item.clip.Contains(p)) continue;
            return TouchTarget(item.graphic->sceneObject(), (*c)->sceneObject());
        }
    }
    return nullptr;
}

// Without a RectTransform it answers false and leaves screenPoint untouched.
bool UiPointerHit::CentreOf(const SceneObject& object, Vector2& screenPoint) {
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return false;
    screenPoint = rt->ScreenCentre();
    return true;
}
