#pragma once
// Decorations that glow through a list of colours for ever, blending from one to the next over
// changeDuration seconds each, starting from white.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

class Image;

class ColorChange : public Component {
public:
    std::vector<Ref<Image>> sprites;
    float changeDuration = 1;
    std::vector<Color> allowedColours;
    int colourIndex = 0;
    Color startColour = Color::White(), currectColour = Color::White(), targetColour = Color::White();

    void Start() override;

private:
    Routine Cycle();
};
