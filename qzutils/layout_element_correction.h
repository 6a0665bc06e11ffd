#pragma once
// A layout element that keeps an image's sprite shape: when the element's rectangle is too wide
// (matchWidth) or too tall for the sprite, it states a preferred width (height) and sizes the
// rectangle to it, which the layout groups then keep.
#include "engine/component.h"
#include "engine/ref.h"

class Image;

namespace QZUtils {

class LayoutElementCorrection : public Component {
public:
    bool matchWidth = true;
    Ref<Image> image;
    float aspectRatio = 1;
    // As a layout element states them; negative: none.
    float preferredWidth = -1;
    float preferredHeight = -1;

    void OnCreate() override { Correct(); }
    void Update() override { Correct(); }

private:
    void Correct();
};

}  // namespace QZUtils
