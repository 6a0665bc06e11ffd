/*
 * Small helpers for time text, child objects, URL clean-up and picking a frame time; the two that
 * take a transform accept null.
 */
#include "qzutils/generic.h"

#include <cmath>
#include <cstdio>

#include "engine/time.h"

namespace QZUtils {

// Rounding comes first: 59.9996 becomes 60000 ms and reads "00h01m00s", while 59.9994 stays at 59
// seconds.
std::string Generic::SecondsToTimeFormat(double time) {
    // As a time span: whole milliseconds, each part truncated toward zero.
    long long ms = std::llround(time * 1000.0);
    // Whole days are dropped, so 90000 seconds (25 hours) shows as "01h00m00s".
    long long hours = (ms / 3600000LL) % 24;
    long long minutes = (ms / 60000LL) % 60;
    long long seconds = (ms / 1000LL) % 60;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lldh%02lldm%02llds", hours, minutes, seconds);
    return buffer;
}

// Changes the direct children only; the transform itself and deeper descendants keep their layers.
void Generic::SetLayer(Transform* transform, int layer) {
    if (!transform) return;
    for (Transform* child : transform->Children()) child->sceneObject().SetLayer(layer);
}

void Generic::DestroyChildren(Transform* transform) {
    if (!transform) {
        EditorDebug::LogWarning("QZUtils:/ DestroyChildren [transform == null]");
        return;
    }
    // Iterates over a copy, so the loop holds even if destroying a child alters the live list.
    auto children = transform->Children();
    for (Transform* child : children) Destroy(child->sceneObject());
}

std::string Generic::FixURL(std::string url) {
    std::string out;
    out.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '\\' && i + 1 < url.size() && url[i + 1] == '/') continue;  // "\/" becomes "/"
        out += url[i];
    }
    return out;
}

float Generic::GetDT(int mode) {
    switch (mode) {
        case 0: return Time::deltaTime;
        case 1: return Time::fixedDeltaTime;
        default: return Time::unscaledDeltaTime;
    }
}

}  // namespace QZUtils
