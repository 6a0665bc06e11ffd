#pragma once
// The device back key (Escape on the desktop) goes back one screen: it closes the coming-soon
// card or the topmost open popup of the scene if one is open, else it does the scene's own back
// (a level to the map, the map to the hub, the hub to the menu). One a scene. It answers after
// every frame tick (LateUpdate), so a popup that answers the key itself and takes it
// (Input::TakeBackKey) goes first.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class BackKey : public Component {
public:
    struct Popup {
        Ref<SceneObject> object;
        std::function<void()> close;
    };
    std::vector<Popup> popups;  // later entries are drawn over earlier ones
    std::function<void()> back;

    void LateUpdate() override;
    // What one press does now; true when it did something.
    bool GoBack();
};
