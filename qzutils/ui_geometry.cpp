/*
 * Computes scroll positions, anchors and screen rectangles from the layout values of elements,
 * keeping no state of its own. The two scroll functions share NormalizedCentre(), which walks from
 * an item up to the scroll content. The anchor functions rewrite the elements they are given; the
 * others change no element.
 */
#include "qzutils/ui_geometry.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "qzutils/editor_debug.h"

namespace QZUtils {

namespace {
RectTransform* DirectParentRect(const RectTransform& rt) {
    Transform* parent = rt.transform().Parent();
    return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

float InverseLerp(float a, float b, float value) {
    // Equal ends, as when content and view have the same size, would divide by zero.
    if (a == b) return 0;
    return Mathf::Clamp01((value - a) / (b - a));
}

// Both axes share the walk; the log texts are the vertical ones for both, as they always were.
float NormalizedCentre(const RectTransform* item, const ScrollRect& scrollView, int axis) {
    if (!item) {
        EditorDebug::LogError("GetNormalizedVerticalPosition:/ Item passed was null");
        return 0;
    }
    const RectTransform* content = scrollView.content.get();
    auto along = [axis](Vector2 v) { return axis == 0 ? v.x : v.y; };
    float sum = 0;
    const RectTransform* at = item;
    while (at != content) {
        // On the vertical axis, with anchors at the parent's top, this is the distance between the
        // two top edges: y -500, height 100 and pivot 0.5 give 500 - 50 = 450.
        sum += std::abs(along(at->anchoredPosition)) - along(at->LocalSize()) * (1 - along(at->pivot));
        const RectTransform* parent = DirectParentRect(*at);
        if (!parent) {
            EditorDebug::LogError("GetNormalizedVerticalPosition:/ Item passed was outside of scrollview");
            return 0;
        }
        at = parent;
    }
    const RectTransform* view = scrollView.viewport ? scrollView.viewport.get() : scrollView.GetComponent<RectTransform>();
    float half = view ? along(view->LocalSize()) / 2 : 0;
    float contentSize = content ? along(content->LocalSize()) : 0;
    // The centre can only travel between half a view from either end. With a view of 400, content
    // of 1000 and the item above, (500 - 200) / (800 - 200) = 0.5.
    return InverseLerp(half, contentSize - half, sum + along(item->LocalSize()) / 2);
}
}  // namespace

float UI::ScrollRect_GetVerticalNormalizedCentre(const RectTransform* item, const ScrollRect& scrollView) {
    return NormalizedCentre(item, scrollView, 1);
}

float UI::ScrollRect_GetHorizontalNormalizedCentre(const RectTransform* item, const ScrollRect& scrollView) {
    return NormalizedCentre(item, scrollView, 0);
}

void UI::AnchorsToCorners(const std::vector<RectTransform*>& rectTransforms) {
    for (RectTransform* rt : rectTransforms) {
        if (!rt) return;
        RectTransform* parent = DirectParentRect(*rt);
        if (!parent) return;
        Vector2 size = parent->LocalSize();
        if (size.x == 0 || size.y == 0) return;  // nothing to divide by: leave it as it is
        // The offsets run from the anchors to the element's corners. With a parent 200 wide, both
        // x anchors at 0.5, width 100 and a centred pivot, they are -50 and 50, so the anchors
        // become 0.25 and 0.75.
        Vector2 offsetMin = rt->anchoredPosition - Vector2{rt->sizeDelta.x * rt->pivot.x, rt->sizeDelta.y * rt->pivot.y};
        Vector2 offsetMax = rt->anchoredPosition + Vector2{rt->sizeDelta.x * (1 - rt->pivot.x), rt->sizeDelta.y * (1 - rt->pivot.y)};
        rt->anchorMin += Vector2{offsetMin.x / size.x, offsetMin.y / size.y};
        rt->anchorMax += Vector2{offsetMax.x / size.x, offsetMax.y / size.y};
        // The anchors now hold the margins; leaving these values would count them twice.
        rt->anchoredPosition = {};
        rt->sizeDelta = {};
    }
}

void UI::AnchorsToCornersAllChildren(RectTransform* rectTransform) {
    // An inactive element ends the descent, so its whole subtree keeps its anchors.
    if (!rectTransform || !rectTransform->sceneObject().activeInHierarchy()) return;
    AnchorsToCorners({rectTransform});
    for (Transform* child : rectTransform->transform().Children())
        if (auto* rt = child->sceneObject().GetComponent<RectTransform>()) AnchorsToCornersAllChildren(rt);
}

Rect UI::GetScreenCoordinates(const RectTransform& uiElement) {
    Rect top = uiElement.ScreenRect();
    // ScreenRect() measures y from the top. On a screen 1080 high, a top of 100 and a height of 50
    // give 1080 - 150 = 930.
    return {top.x, static_cast<float>(Screen::height) - (top.y + top.height), top.width, top.height};
}

RectTransform* UI::GetCanvasRectTransform(const Transform& transform) {
    RectTransform* outermost = nullptr;
    // Starts at the parent, so a canvas on transform itself does not count. Each match higher up
    // replaces the last one.
    for (const Transform* t = transform.Parent(); t; t = t->Parent())
        if (t->sceneObject().GetComponent<Canvas>())
            if (auto* rt = t->sceneObject().GetComponent<RectTransform>()) outermost = rt;
    return outermost;
}

}  // namespace QZUtils
