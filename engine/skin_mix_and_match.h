#pragma once
// Rebuilds the skin of the Skeleton on its object from a template skin and three pictures: the
// skin shown, plus every attachment the template holds under the targets, copied with its
// picture swapped (its place and its region of the picture kept). So one template dresses the
// character in any outfit drawn to the template's layout: the torso picture goes into the torso
// targets, each arm picture into its arm's targets.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/sprite.h"

class SkinMixAndMatch : public Component {
public:
    struct Target {
        std::string slot, key;
    };

    std::string templateSkin;
    std::vector<Target> torsoTargets, leftArmTargets, rightArmTargets;

    void SetPictures(SpritePtr torso, SpritePtr leftArm, SpritePtr rightArm);
    // Shows the rebuilt skin, which keeps the name of the skin it was built on. False, logged,
    // when there is no skeleton or no template skin. A target the template lacks is skipped and
    // a picture not given keeps the template's own; both log an error.
    bool Apply();

private:
    SpritePtr torso, leftArm, rightArm;
};
