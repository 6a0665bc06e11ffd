#pragma once
// The dress-up screen's controller: the spoken welcome, the first-visit tutorial (pointing hands
// walk the child through one suit change, one hat change and home, opening each button in
// turn) and the home button back to the map, or to the hub when its wardrobe was the way in.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class CM_ClothesStand;

class UI_Customisation : public Component {
public:
    Ref<CM_ClothesStand> Clothes;
    Ref<SceneObject> Tutorial;
    Ref<SceneObject> handPrompt1, handPrompt2, handPrompt3, handPrompt4, handPrompt5;
    Ref<SceneObject> HomeBttnRef, PrevBttn, PrevHatBttn, NextHatBttn;

    // Set by the hub's wardrobe as it opens the dressing room, so home and back go back one
    // screen, to the hub; read and cleared as the screen starts.
    static inline bool enteredFromHub = false;

    void Start() override;
    void HomeBttn();

private:
    bool backToHub = false;
};
