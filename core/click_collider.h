#pragma once
// A general tap target in the world: masks, a click sound, then (with control) a scene change,
// an operation called by name, the map's first-visit flag and achievement flags.
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class ClickCollider : public Component {
public:
    bool CallFunction = false;
    std::string FunctionName;
    bool changeScene = false;
    std::string SceneName;
    bool changeDogBool = false, changeSunFlowerBool = false;
    Ref<SceneObject> MapOutline, MapFinger;
    AudioClipPtr SoundOnClick;
    bool disableFirstTime = false;
    std::vector<Ref<SceneObject>> Masks;
    bool enableMasks = false;

    void OnTouchDown() override;
    void Update() override;

private:
    Routine ChangeSceneRoutine();
};
