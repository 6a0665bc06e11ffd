/*
 * Feeds raw pointer and back key events and reads them back through the polling calls. Events wait
 * in a queue until the harness steps a frame, and the answers then describe that frame until the
 * next step. So each check follows a step, and the order of feeding and stepping decides what is
 * seen.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include "engine/harness.h"

TEST(Input, PhasesAndTouchCountAcrossATouch) {
    Harness h;
    EXPECT_EQ(Input::TouchCount(), 0);
    struct Frame {
        bool down;
        Vector2 at;
        TouchPhase phase;
        bool wentDown, wentUp, held;
    };
    // The phase comes from comparing points: the same point again is Stationary, a new one Moved.
    // On release the touch is still listed for one frame, as Ended.
    for (auto f :
         {Frame{true, {10, 10}, TouchPhase::Began, true, false, true}, Frame{true, {10, 10}, TouchPhase::Stationary, false, false, true},
          Frame{true, {30, 15}, TouchPhase::Moved, false, false, true}, Frame{false, {30, 15}, TouchPhase::Ended, false, true, false}}) {
        Input::FeedPointer(f.down, f.at);
        h.Step();
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
        EXPECT_EQ(Input::PointerDown(), f.wentDown);
        EXPECT_EQ(Input::PointerUp(), f.wentUp);
        EXPECT_EQ(Input::PointerHeld(), f.held);
        EXPECT_EQ(Input::PointerPosition(), f.at);
    }
    // The release came at the point of the last move, so nothing moved in that frame.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2{});
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerUp());
}

TEST(Input, PressMovesAndReleaseBetweenFramesAreSeenInOrder) {
    Harness h;
    // The press keeps its own point; later moves arrive a frame later.
    Input::FeedPointer(true, {1, 1});
    Input::FeedPointer(true, {2, 2});
    Input::FeedPointer(true, {3, 3});
    Input::FeedPointer(false, {4, 4});
    h.Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{1, 1}));
    h.Step();
    EXPECT_TRUE(Input::PointerUp());
    // The two moves and the release fold into the second frame, which shows only the final point.
    EXPECT_EQ(Input::PointerPosition(), (Vector2{4, 4}));
}

TEST(Input, BackKeyHoldsForOneFrame) {
    Harness h;
    Input::FeedBackKey();
    EXPECT_FALSE(Input::BackKeyDown());  // not before the frame
    h.Step();
    EXPECT_TRUE(Input::BackKeyDown());
    h.Step();
    EXPECT_FALSE(Input::BackKeyDown());
    // The harness call feeds the key and runs the frame itself, so the key reads as down without
    // another step.
    h.BackKey();
    EXPECT_TRUE(Input::BackKeyDown());
}
