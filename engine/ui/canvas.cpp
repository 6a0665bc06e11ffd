#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

void Canvas::OnCreate() { RectTransform::Of(sceneObject()); }

float Canvas::ScaleFactor() { return Camera::Viewport().height / kReferenceHeight; }

Vector2 Canvas::CanvasToScreen(Vector2 p) {
    Rect vp = Camera::Viewport();
    float s = ScaleFactor();
    return {vp.x + p.x * s, vp.y + (kReferenceHeight - p.y) * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) {
    Rect vp = Camera::Viewport();
    float s = ScaleFactor();
    return {(p.x - vp.x) / s, kReferenceHeight - (p.y - vp.y) / s};
}

Rect Canvas::CanvasToScreenRect(Rect r) {
    float s = ScaleFactor();
    Vector2 topLeft = CanvasToScreen({r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width * s, r.height * s};
}

std::vector<Canvas*> Canvas::AllSorted() {
    std::vector<Canvas*> out;
    if (!World::Exists()) return out;
    for (SceneObject* root : World::Get().Roots())
        for (Canvas* c : root->GetComponentsInChildren<Canvas>())
            if (c->enabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
void Collect(const SceneObject& object, std::vector<Graphic*>& out) {
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* child : object.transform.Children()) {
        const SceneObject& c = child->sceneObject();
        if (!c.activeInHierarchy() || c.GetComponent<Canvas>()) continue;
        Collect(c, out);
    }
}
}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    if (sceneObject().activeInHierarchy()) Collect(sceneObject(), out);
    return out;
}
