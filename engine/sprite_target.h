#pragma once
// A component whose sprite an animation clip can swap (sprite renderers, interface images).
// Found with GetComponent<SpriteTarget>(), so a class just derives from Component and this.
#include "engine/sprite.h"

class SpriteTarget {
public:
    virtual ~SpriteTarget() = default;
    virtual SpritePtr GetSprite() const = 0;
    virtual void SetSprite(SpritePtr sprite) = 0;
};
