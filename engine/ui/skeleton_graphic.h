#pragma once
// Draws the Skeleton on its own interface element: the skeleton's bounds fitted into the
// element's rectangle (the same scale both ways, centred), every shown slot a picture turned
// with its bone, back to front.
#include <vector>

#include "engine/sprite.h"
#include "engine/ui/graphic.h"

class SkeletonGraphic : public Graphic {
public:
    struct Quad {
        SpritePtr sprite;
        // Screen pixels (y down), in the order bottom-left, bottom-right, top-right, top-left of
        // the picture.
        Vector2 corners[4];
    };

    // The pictures to draw this frame, for the element drawn at `screenRect` (its rectangle on
    // the screen, x, y its top left); emptied first. `hiddenToo` adds the slots not shown now
    // (to prepare their pictures).
    void Quads(Rect screenRect, std::vector<Quad>& out, bool hiddenToo = false) const;
};
