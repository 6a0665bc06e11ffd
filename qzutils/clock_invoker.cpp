/*
 * Maps the fill of the image on its own object to one of three animator states on Clock, again on
 * every update; an empty fill plays nothing.
 */
#include "qzutils/clock_invoker.h"

#include "engine/animator.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"

namespace QZUtils {

void ClockInvoker::Update() {
    auto* image = GetComponent<Image>();
    if (!image || !Clock) return;
    float f = image->fillAmount();
    // Exactly 0.25 or 0.5 change nothing.
    if (f > 0.25f && f < 0.5f) Clock->Play("Wiggle");
    else if (f > 0 && f < 0.25f) Clock->Play("Wiggle2");
    else if (f > 0.5f) Clock->Play("New State");
}

}  // namespace QZUtils
