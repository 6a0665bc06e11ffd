#pragma once
// A component whose colour an animation clip can key (sprite renderers, interface images, texts).
// Found with GetComponent<ColorTarget>(), so a class just derives from Component and this.
#include "engine/math.h"

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};
