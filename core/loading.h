#pragma once
// The boot scene's preloader and the loading scene through which nearly every scene change
// passes: a turning spinner while the next scene loads in the background.
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"

class Preloader : public Component {
public:
    static constexpr int kHighPriority = 2;
    Ref<SceneObject> loadingBar;
    float rotationSpeed = 10;  // degrees a frame
    std::shared_ptr<AsyncOperation> op;

    void Start() override;
    void Update() override;

private:
    Routine LoadRoutine();
};

class LoadingScreen : public Component {
public:
    static constexpr int kLowPriority = 0;
    Ref<SceneObject> loadingBar;
    float rotationSpeed = 10;
    std::shared_ptr<AsyncOperation> op;

    void Start() override;
    void Update() override;

private:
    Routine LoadRoutine();
};
