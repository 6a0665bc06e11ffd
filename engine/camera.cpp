/*
 * Keeps a list of the enabled cameras and converts between screen pixels and world units. Both
 * conversions work from the centre of the 16:9 viewport, which stands for the camera's position,
 * and are each other's inverse in x and y.
 */
#include "engine/camera.h"

#include <algorithm>
#include <vector>

#include "engine/scene_object.h"
#include "engine/screen.h"

int Screen::width = 1920;
int Screen::height = 1080;
float Screen::dpi = 96;

namespace {
// Weak handles: a world torn down without disabling its objects must not leave a camera behind.
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() { Cameras().emplace_back(this); }
void Camera::OnDisable() {
    auto& c = Cameras();
    // Clears out handles to destroyed cameras along with this one.
    c.erase(std::remove_if(c.begin(), c.end(), [this](const Ref<Camera>& r) { return !r || r.get() == this; }), c.end());
}

Camera* Camera::main() {
    auto& cams = Cameras();
    std::erase_if(cams, [](const Ref<Camera>& r) { return !r; });
    for (auto& c : cams)
        if (c->sceneObject().CompareTag("MainCamera")) return c.get();
    // Without a tagged camera, the one enabled earliest is used; null when none is enabled.
    return cams.empty() ? nullptr : cams.front().get();
}

Rect Camera::Viewport() {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // A 2000x900 screen is too wide and gets a 1600x900 view at x 200; 1600x1000 is too tall and
    // gets 1600x900 at y 50.
    if (w / h > kAspect) {
        float vw = h * kAspect;
        return {(w - vw) / 2, 0, vw, h};
    }
    float vh = w / kAspect;
    return {0, (h - vh) / 2, w, vh};
}

float Camera::UnitsPerPixel() const { return orthographicSize * 2 / Viewport().height; }

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    Rect vp = Viewport();
    Vector3 c = transform().Position();
    float upp = UnitsPerPixel();
    // Screen y grows downwards and world y upwards, hence the minus sign.
    return {c.x + (screen.x - (vp.x + vp.width / 2)) * upp, c.y - (screen.y - (vp.y + vp.height / 2)) * upp, 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Rect vp = Viewport();
    Vector3 c = transform().Position();
    float upp = UnitsPerPixel();
    return {vp.x + vp.width / 2 + (world.x - c.x) / upp, vp.y + vp.height / 2 - (world.y - c.y) / upp};
}
