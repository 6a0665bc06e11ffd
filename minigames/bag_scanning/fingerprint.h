#pragma once
// Leaves a fingerprint where the finger rests on its touch area.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Fingerprint : public Component {
public:
    Ref<SceneObject> thisFingerprint;
    void OnTouchOver() override;
};
