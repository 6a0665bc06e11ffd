#pragma once
// The little bubble beside a minigame on the map: one star for each level completed.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MS_LevelBubble : public Component {
public:
    int thisLvl = 0;
    Ref<SceneObject> Star1, Star2, Star3;

    void ShowStars(int count);
    void Update() override;
};
