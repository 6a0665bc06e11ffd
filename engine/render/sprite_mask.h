#pragma once
// A rectangle in the world that clips the renderers that opt in (maskInteraction
// VisibleInsideMask). A renderer uses the nearest mask among its parents, else the first active
// mask in the scene.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class SpriteMask : public Component {
public:
    ~SpriteMask() override;
    Vector2 size{1, 1};  // world units before the object's scale, centred on its position
    Vector2 offset{0, 0};

    Rect WorldRect() const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<SpriteMask*>& Active();

private:
    void Unlist();
    bool listed = false;
};
