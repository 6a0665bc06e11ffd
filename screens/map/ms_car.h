#pragma once
// A vehicle of the town that now and then drives a little way.
#include <string>
#include <vector>

#include "engine/component.h"

// Plays one of its clips at random moments (0 to 15 seconds apart), for ever.
class MS_Car : public Component {
public:
    std::vector<std::string> anims;  // clips of the object's clip player

    void Start() override;

private:
    Routine Drive();
};
