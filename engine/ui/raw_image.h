#pragma once
// A picture that is not a sprite (a downloaded advert picture), drawn in the element's rectangle.
#include <memory>

#include "engine/texture2d.h"
#include "engine/ui/graphic.h"

class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};  // the part of the picture shown, in 0..1 of its size
};
