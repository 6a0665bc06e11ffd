/*
 * Shrinks an element's rectangle along one axis until it has the sprite's proportions. Correct
 * runs on creation and on each Update, and leaves a rectangle that is already narrow or short
 * enough alone.
 */
#include "qzutils/layout_element_correction.h"

#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace QZUtils {

void LayoutElementCorrection::Correct() {
    auto* rt = GetComponent<RectTransform>();
    if (!image || !image->sprite || !rt) return;
    float w = image->sprite->pixelWidth, h = image->sprite->pixelHeight;
    if (w <= 0 || h <= 0) return;
    Vector2 own = rt->LocalSize();
    float W = own.x, H = own.y;
    // The shape-keeping size is H * (w / h) wide, or W * (h / w) tall.
    if (matchWidth) {
        aspectRatio = w / h;
        // The extra 1 is a tolerance against rounding. A 200 x 100 sprite in a 300 x 100 rectangle
        // gives 150 > 101, so the width becomes 200.
        if (W / aspectRatio > H + 1) {
            preferredWidth = H * aspectRatio;
            rt->SetSize({preferredWidth, H});
        }
    } else {
        aspectRatio = h / w;
        if (H / aspectRatio > W + 1) {
            preferredHeight = W * aspectRatio;
            rt->SetSize({W, preferredHeight});
        }
    }
}

}  // namespace QZUtils
