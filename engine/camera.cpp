#include "engine/camera.h"

#include <algorithm>
#include <vector>

#include "engine/scene_object.h"
#include "engine/screen.h"

int Screen::width = 1920;
int Screen::height = 1080;
float Screen::dpi = 96;

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// A world torn down without disabling its objects must not leave a dangling main camera.
Camera::~Camera() { OnDisable(); }

void Camera::OnEnable() {
    auto& c = Cameras();
    if (std::find(c.begin(), c.end(), this) == c.end()) c.push_back(this);
}
void Camera::OnDisable() { auto& c = Cameras(); c.erase(std::remove(c.begin(), c.end(), this), c.end()); }

Camera* Camera::main() {
    auto& cams = Cameras();
    for (auto* c : cams)
        if (c->sceneObject().CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

Rect Camera::Viewport() {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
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
    return {c.x + (screen.x - (vp.x + vp.width / 2)) * upp, c.y - (screen.y - (vp.y + vp.height / 2)) * upp, 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Rect vp = Viewport();
    Vector3 c = transform().Position();
    float upp = UnitsPerPixel();
    return {vp.x + vp.width / 2 + (world.x - c.x) / upp, vp.y + vp.height / 2 - (world.y - c.y) / upp};
}
