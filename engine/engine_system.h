#pragma once
// An engine piece that takes part in the frame (physics, touch, animation, audio, platform).
// Hooks run in registration order at the points engine/frame.h names.
class SceneObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollEvents() {}     // 1: platform events into input state
    virtual void FixedStep() {}      // 3: after FixedUpdate, once per physics step
    virtual void TouchDispatch() {}  // 4
    virtual void Animate() {}        // 7
    virtual void EndFrame() {}       // 9: after destruction and any scene load
    virtual void OnSceneLoaded() {}
};
