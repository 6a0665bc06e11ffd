#pragma once
// One frame, always in this order (World::Frame):
//   1. platform events -> input state; pause / resume / quit notifications
//   2. Start of every component that became active and has not started, in start order
//   3. physics ticks: while the accumulated scaled time covers the fixed step (0.02 s):
//      FixedUpdate, one Box2D step, contact callbacks
//   4. touch dispatch
//   5. Update of every active, enabled component
//   6. routines waiting for the next frame or whose wait has ended
//   7. animation (animators, clip players)
//   8. LateUpdate
//   9. routines waiting for the end of the frame; deferred destruction; a pending scene load
// Start and tick order is the scene tree (depth first, creation order) unless a component class
// declares an ExecutionOrder(); lower orders run first.
enum class FramePhase {
    Idle = 0,
    Events = 1,
    Start = 2,
    Physics = 3,
    Touch = 4,
    Update = 5,
    Routines = 6,
    Animation = 7,
    LateUpdate = 8,
    EndOfFrame = 9,
};
