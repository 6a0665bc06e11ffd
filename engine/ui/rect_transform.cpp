/*
 * Works out element rectangles by walking up to the canvas and placing each element in its
 * parent's frame on the way back down. Nothing is stored: each query repeats the walk and runs the
 * layout groups it meets, so a changed anchor or scale shows in the next call. CanvasRect and
 * CanvasScale share that walk, while LocalSize makes its own without scales, and SetSize solves it
 * backwards for sizeDelta.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace {
using Frame = RectTransform::Frame;

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

void ApplyLayouts(const RectTransform& rt) {
    // Layout groups place their children, and may size themselves to them, before anyone reads.
    if (auto* group = rt.GetComponent<LayoutGroup>()) group->ApplyLayout();
    if (RectTransform* parent = rt.ParentRect())
        if (auto* group = parent->GetComponent<LayoutGroup>()) group->ApplyLayout();
}

// An element with a Canvas ends the recursion whatever its own anchors say. Layouts run before the
// parent is computed, because a group may write the fields that PlaceIn reads.
Frame Compute(const RectTransform& rt) {
    if (rt.GetComponent<Canvas>()) return RectTransform::CanvasFrame();
    ApplyLayouts(rt);
    RectTransform* p = rt.ParentRect();
    return rt.PlaceIn(p ? Compute(*p) : RectTransform::CanvasFrame());
}
}  // namespace

// With the default anchors, pivot and size in the full canvas frame, the pivot lands on 960, 540
// and the rectangle starts at 910, 490.
Frame RectTransform::PlaceIn(const Frame& parent) const {
    if (GetComponent<Canvas>()) return CanvasFrame();
    Vector2 pmin{parent.rect.x, parent.rect.y}, psize{parent.rect.width, parent.rect.height};
    Vector2 amin = pmin + Mul(anchorMin, psize);
    Vector2 amax = pmin + Mul(anchorMax, psize);
    Vector2 span = amax - amin;
    // The span comes from the parent's already scaled rectangle, so just sizeDelta still needs the
    // parent's scale.
    Vector2 size = span + Mul(sizeDelta, parent.scale);
    Vector2 pivotPoint = amin + Mul(span, pivot) + Mul(anchoredPosition, parent.scale);
    Vector3 own = transform().localScale;
    Vector2 scale = Mul(parent.scale, {own.x, own.y});
    size = Mul(size, {own.x, own.y});
    // Own scale was applied to the size after the pivot point was found, so scaling grows the
    // element around its pivot.
    Vector2 min = pivotPoint - Mul(size, pivot);
    return {{min.x, min.y, size.x, size.y}, scale};
}

RectTransform* RectTransform::ParentRect() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* r = t->sceneObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

Rect RectTransform::CanvasRect() const { return Compute(*this).rect; }

Rect RectTransform::ScreenRect() const { return Canvas::CanvasToScreenRect(CanvasRect()); }

Vector2 RectTransform::CanvasScale() const { return Compute(*this).scale; }

Vector2 RectTransform::ParentScale() const {
    RectTransform* p = ParentRect();
    return p && !GetComponent<Canvas>() ? p->CanvasScale() : Vector2{1, 1};
}

Vector2 RectTransform::LocalSize() const {
    if (GetComponent<Canvas>()) return {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    ApplyLayouts(*this);
    RectTransform* p = ParentRect();
    Vector2 psize = p ? p->LocalSize() : Vector2{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return Mul(anchorMax - anchorMin, psize) + sizeDelta;
}

void RectTransform::SetSize(Vector2 size) {
    RectTransform* p = ParentRect();
    Vector2 psize = p ? p->LocalSize() : Vector2{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    // The inverse of LocalSize: stretched across a parent 400 wide, a wanted width of 300 gives a
    // sizeDelta of -100.
    sizeDelta = size - Mul(anchorMax - anchorMin, psize);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

SceneObject& CreateUIObject(std::string name, SceneObject& parent, Vector2 size, Vector2 anchoredPosition) {
    SceneObject& obj = SceneObject::Create(std::move(name), parent);
    auto& rt = obj.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.anchoredPosition = anchoredPosition;
    return obj;
}
