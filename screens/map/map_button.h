#pragma once
// Lets the finger press a button of the map through the button's touch area.
#include "engine/component.h"

class MapButton : public Component {
public:
    void OnTouchDown() override;
};
