#pragma once
// A line or block of text in an element's rectangle. Headless runs measure it roughly; the
// desktop installs a measurer that asks the real font.
#include <functional>
#include <string>

#include "engine/ui/graphic.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    // Captions should not hide the world from touches; a button's label needs no hit of its own.
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool outline = false;
    Color outlineColor = Color::Black();

    // The size the text needs at its font size, in canvas units.
    Vector2 PreferredSize() const;
    using Measurer = std::function<Vector2(const std::string& text, int fontSize)>;
    static void SetMeasurer(Measurer measurer);
};
