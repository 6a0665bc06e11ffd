#pragma once
// The base of everything an interface draws (Image, RawImage, Text): a colour, whether it takes
// the pointer, and the tint a button puts on it. The desktop renderer draws DrawColor() in
// ScreenRect(), cut to ClipRect() when an ancestor masks it.
#include "engine/component.h"
#include "engine/math.h"

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes the pointer: hit by touches, and hides what lies below from them.
    bool raycastTarget = true;
    // Set by a button's colour tint; multiplies the colour when drawn.
    Color tint = Color::White();

    void OnCreate() override;

    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    RectTransform* rectTransform() const;
    Rect ScreenRect() const;
    // The screen rectangle that masks above this graphic leave visible; false when none masks it.
    bool ClipRect(Rect& screenClip) const;
};

// Masks its children's drawing and touches to its own rectangle (a scrolling list's viewport).
class RectMask2D : public Component {};
