/*
 * Converts between canvas units and screen pixels, and flattens the scene tree into ordered draw
 * lists. AllSorted finds the enabled canvases and orders them; DrawList then walks one canvas from
 * its own object down, passing the frame and clip to the children and adding an item for each
 * enabled graphic. A nested canvas is left out of its parent's walk and is found by AllSorted
 * instead.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

void Canvas::OnCreate() { RectTransform::Of(sceneObject()); }

float Canvas::ScaleFactor() { return Camera::Viewport().height / kReferenceHeight; }

Vector2 Canvas::CanvasToScreen(Vector2 p) {
    Rect vp = Camera::Viewport();
    float s = ScaleFactor();
    // Canvas y grows upwards and screen y downwards, hence the subtraction. With a 960 x 540
    // viewport at the origin the scale is 0.5, so (200, 80) becomes (100, 500).
    return {vp.x + p.x * s, vp.y + (kReferenceHeight - p.y) * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) {
    Rect vp = Camera::Viewport();
    float s = ScaleFactor();
    return {(p.x - vp.x) / s, kReferenceHeight - (p.y - vp.y) / s};
}

Rect Canvas::CanvasToScreenRect(Rect r) {
    float s = ScaleFactor();
    // With y up, the top edge is y + height. At scale 0.5 and a viewport at the origin, the
    // rectangle (100, 80, 200, 100) becomes (50, 450, 100, 50).
    Vector2 topLeft = CanvasToScreen({r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width * s, r.height * s};
}

namespace {
void EnabledCanvases(const SceneObject& object, std::vector<Canvas*>& out) {
    // An inactive object ends the walk for its whole subtree, whereas a disabled canvas is merely
    // left out and its children are still searched.
    if (!object.activeInHierarchy()) return;
    for (auto& c : object.Components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->IsDestroyPending() && canvas->enabled())
            out.push_back(canvas);
    for (Transform* child : object.transform.Children()) EnabledCanvases(child->sceneObject(), out);
}
}  // namespace

std::vector<Canvas*> Canvas::AllSorted() {
    std::vector<Canvas*> out;
    AllSorted(out);
    return out;
}

void Canvas::AllSorted(std::vector<Canvas*>& out) {
    out.clear();
    if (!World::Exists()) return;
    for (SceneObject* root : World::Get().Roots()) EnabledCanvases(*root, out);
    // A stable insertion sort: a scene has a few canvases, and std::stable_sort takes a heap buffer.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

namespace {
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give zero size, not a negative one: spans 0..100 and 150..200
    // give x 150 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// frame, clipped and clip are passed by value, so what one child changes never reaches its
// siblings.
void Collect(const SceneObject& object, RectTransform::Frame frame, bool clipped, Rect clip, std::vector<UIDrawItem>& out) {
    // A group places its children (and may size itself) before its own rectangle is read.
    if (auto* group = object.GetComponent<LayoutGroup>()) group->ApplyLayout();
    // An object without a RectTransform hands its parent's frame on unchanged.
    if (auto* rt = object.GetComponent<RectTransform>()) frame = rt->PlaceIn(frame);
    Rect screen = Canvas::CanvasToScreenRect(frame.rect);
    for (auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroyPending() && g->enabled())
            out.push_back({g, screen, clipped, clip, frame.scale});
    // A mask clips what lies under it, not its own graphic.
    if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        // Nested masks narrow each other, so a graphic shows only where all the enabled masks
        // above it overlap.
        clip = clipped ? Intersect(clip, screen) : screen;
        clipped = true;
    }
    for (Transform* child : object.transform.Children()) {
        const SceneObject& c = child->sceneObject();
        if (!c.activeInHierarchy() || c.GetComponent<Canvas>()) continue;
        Collect(c, frame, clipped, clip, out);
    }
}
}  // namespace

std::vector<UIDrawItem> Canvas::DrawList() const {
    std::vector<UIDrawItem> out;
    DrawList(out);
    return out;
}

void Canvas::DrawList(std::vector<UIDrawItem>& out) const {
    out.clear();
    // The empty clip has no meaning while clipped is false; the first mask replaces it.
    if (sceneObject().activeInHierarchy()) Collect(sceneObject(), RectTransform::CanvasFrame(), false, {}, out);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (auto& item : DrawList()) out.push_back(item.graphic);
    return out;
}
