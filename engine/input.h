#pragma once
// One primary pointer (the mouse button or the first finger) and the device back key (Escape on
// the desktop). The platform feeds raw events at any time; InputSystem latches them once a frame
// in the event step, so every query answers the same within a frame. A press and a release fed
// between two frames are seen on two frames, so a quick tap is never lost.
// Feed before the frame (or from a system registered before InputSystem) to be seen this frame.
#include <deque>

#include "engine/engine_system.h"
#include "engine/math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    Vector2 position;       // screen pixels, top left origin
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int fingerId = 0;
};

class Input {
public:
    // Platform side.
    static void FeedPointer(bool down, Vector2 screenPoint);
    static void FeedBackKey();
    // Engine side: takes the fed events for this frame.
    static void BeginFrame();
    // Forgets every state and queued event (a new game or test).
    static void Reset();

    // Queries. Positions are screen pixels with the origin at the top left.
    static Vector2 PointerPosition() { return position; }
    static Vector2 PointerDelta() { return position - lastPosition; }
    // The pointer on the z = 0 plane of the main camera (the screen point itself without one).
    static Vector3 PointerWorldPosition();
    static bool PointerDown() { return wentDown; }  // went down this frame
    static bool PointerUp() { return wentUp; }      // went up this frame
    static bool PointerHeld() { return held; }
    // 1 while a finger touches and on the frame it lifts (phase Ended), else 0.
    static int TouchCount() { return held || wentUp ? 1 : 0; }
    static Touch GetTouch(int index);
    static bool BackKeyDown() { return backKey; }
    // A handler that answered the back key takes it: the ones after it this frame (a scene's
    // own "back one screen") no longer see it.
    static void TakeBackKey() { backKey = false; }

private:
    struct Event {
        bool down;
        Vector2 point;
    };
    static std::deque<Event> queue;
    static int backKeysQueued;
    static Vector2 position, lastPosition;
    static bool held, wentDown, wentUp, backKey;
};

// Latches the input once a frame (frame step 1).
class InputSystem : public EngineSystem {
public:
    void PollEvents() override { Input::BeginFrame(); }
};
