/*
 * Turns pointer and back key events, fed at any time, into one steady state per frame.
 * FeedPointer() queues them, BeginFrame() takes them out up to the first change of state, and the
 * queries read the flags it sets. The state is static and has no lock, so feeding and reading
 * belong on one thread.
 */
#include "engine/input.h"

#include "engine/camera.h"

std::deque<Input::Event> Input::queue;
int Input::backKeysQueued = 0;
Vector2 Input::position;
Vector2 Input::lastPosition;
bool Input::held = false;
bool Input::wentDown = false;
bool Input::wentUp = false;
bool Input::backKey = false;

void Input::FeedPointer(bool down, Vector2 screenPoint) {
    // Plain moves collapse into the latest move; a press or release keeps its own point.
    bool before = queue.size() >= 2 ? queue[queue.size() - 2].down : held;
    // With held false, feeding down at A, B and C queues A as the press, then B, which C
    // overwrites.
    if (!queue.empty() && queue.back().down == down && queue.back().down == before) queue.back().point = screenPoint;
    else queue.push_back({down, screenPoint});
}

void Input::FeedBackKey() { ++backKeysQueued; }

void Input::BeginFrame() {
    lastPosition = position;
    wentDown = wentUp = false;
    backKey = backKeysQueued > 0;
    if (backKeysQueued > 0) --backKeysQueued;
    // At most one change of state per frame; the rest waits for the next frame.
    while (!queue.empty()) {
        Event e = queue.front();
        queue.pop_front();
        position = e.point;
        if (e.down != held) {
            held = e.down;
            (held ? wentDown : wentUp) = true;
            break;
        }
    }
    // A press starts with a zero delta, so the jump to where the finger landed does not count as a
    // drag.
    if (wentDown) lastPosition = position;
}

void Input::Reset() {
    queue.clear();
    backKeysQueued = 0;
    position = lastPosition = {};
    held = wentDown = wentUp = backKey = false;
}

Vector3 Input::PointerWorldPosition() {
    if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint(position);
    return {position.x, position.y, 0};
}

Touch Input::GetTouch(int /*index*/) {
    Touch t;
    t.position = position;
    t.deltaPosition = PointerDelta();
    if (wentDown) t.phase = TouchPhase::Began;
    else if (wentUp) t.phase = TouchPhase::Ended;
    else t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    return t;
}
