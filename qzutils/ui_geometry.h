#pragma once
// Interface geometry: where to scroll a list so an item sits in the middle, anchors that follow
// an element's corners, and an element's rectangle on the screen.
#include <vector>

#include "engine/math.h"

class RectTransform;
class ScrollRect;
class Transform;

namespace QZUtils {

class UI {
public:
    // The vertical (horizontal) normalised scroll position, 0 to 1, that centres item in the
    // view. 0, with a logged error, for no item or an item outside the list's content.
    static float ScrollRect_GetVerticalNormalizedCentre(const RectTransform* item, const ScrollRect& scrollView);
    static float ScrollRect_GetHorizontalNormalizedCentre(const RectTransform* item, const ScrollRect& scrollView);
    // Moves each element's margins into its anchors, so it keeps its place but stretches with its
    // parent. Stops at the first element that is missing or whose parent is no layout rectangle.
    static void AnchorsToCorners(const std::vector<RectTransform*>& rectTransforms);
    static void AnchorsToCornersAllChildren(RectTransform* rectTransform);
    // From the lower-left to the upper-right corner in screen pixels, y up from the bottom.
    static Rect GetScreenCoordinates(const RectTransform& uiElement);
    // The rectangle of the outermost canvas above transform, or nullptr.
    static RectTransform* GetCanvasRectTransform(const Transform& transform);
};

}  // namespace QZUtils
