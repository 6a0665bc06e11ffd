#pragma once
// Touch dispatch (frame step 4). The pointer is hit-tested through the PointerHitProviders in
// priority order (the interface, then the world's touch areas); the first answer is the object
// hit, so a world object under a button never sees the button's tap. Each enabled component
// of an active object receives:
//   OnTouchDown   on the object hit when the pointer goes down (the press target);
//   OnTouchDrag   on the press target, each later frame while held;
//   OnTouchUp     on the press target when released, wherever that is;
//   OnTouchEnter, OnTouchOver (each frame), OnTouchExit on the object under the pointer.
// The pointer is a finger: it is over something only while down, and it leaves on release.
// A press on an element that does not handle dragging, inside one that does (a button in a
// scrolling list), passes to the outer one once the pointer has moved kDragThreshold pixels:
// the element gets OnTouchUp with PressCancelled() set, the outer one OnTouchDown, then drags.
#include "engine/engine_system.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/ui_pointer_hit.h"

class TouchDispatcher : public EngineSystem {
public:
    static constexpr float kDragThreshold = 10;  // screen pixels

    TouchDispatcher();
    ~TouchDispatcher() override;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void TouchDispatch() override;

    // What the handlers may ask while they run (all empty outside a dispatcher).
    static SceneObject* PressTarget();
    static SceneObject* PointerOver();  // the object hit this frame
    static bool PressCancelled();
    // Where the pointer went down for the current press (also after the press passed outward).
    static Vector2 PressPoint();

    // The object the providers report at this screen point, or nullptr.
    static SceneObject* HitAt(Vector2 screenPoint);

private:
    void PassDragOutward(Vector2 point);
    Ref<SceneObject> press;
    Ref<SceneObject> over;
    Ref<SceneObject> hover;
    Vector2 pressPoint;
    bool cancelled = false;
    UiPointerHit ui;
};

// Sends one touch hook to every enabled component of an active object.
void SendTouch(SceneObject& object, void (Component::*hook)());

// The screen point at the centre of an object's touch area or rectangle, for automation: what a
// provider reports, else the object's position through the main camera. False without either.
bool ScreenPointOf(const SceneObject& object, Vector2& out);
