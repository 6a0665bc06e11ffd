#pragma once
// The orthographic camera: shows orthographicSize * 2 world units vertically, at a 16:9 view
// inside the screen (bars where the window's shape differs). Screen points are pixels with the
// origin at the top left, as the platform reports them.
#include "engine/component.h"
#include "engine/math.h"

class Camera : public Component {
public:
    static constexpr float kAspect = 16.0f / 9.0f;

    float orthographicSize = 5;
    Color backgroundColor{0.55f, 0.8f, 0.95f, 1};
    int depth = 0;

    // The camera tagged "MainCamera" (or the first camera made) that is active.
    static Camera* main();

    // The 16:9 viewport inside the screen, in pixels (x, y from the top left).
    static Rect Viewport();
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // World units per pixel at the current screen size.
    float UnitsPerPixel() const;

    void OnEnable() override;
    void OnDisable() override;
};
