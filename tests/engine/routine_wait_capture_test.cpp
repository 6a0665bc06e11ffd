#include <gtest/gtest.h>

#include <memory>

#include "engine/harness.h"

namespace {
// Waits built before the co_await, the form engine/routine.h asks for under g++ 12.
struct Waiter : Component {
    int done = 0;
    Routine UntilPositive(std::shared_ptr<int> p) {
        WaitUntil positive{[p] { return *p > 0; }};
        co_await std::move(positive);
        ++done;
    }
    Routine WhileBelowTwo(std::shared_ptr<int> p) {
        WaitWhile belowTwo{[p] { return *p < 2; }};
        co_await std::move(belowTwo);
        ++done;
    }
    Routine Both(std::shared_ptr<int> p) {
        co_await UntilPositive(p);
        co_await WhileBelowTwo(p);
    }
};
}  // namespace

TEST(RoutineWaits, CapturingPredicatesKeepTheirCaptures) {
    Harness h;
    auto& waiter = SceneObject::Create("Waiter").AddComponent<Waiter>();
    auto p = std::make_shared<int>(0);
    waiter.StartRoutine(waiter.Both(p));
    h.Step(2);
    EXPECT_EQ(waiter.done, 0);
    *p = 1;
    h.Step(2);
    EXPECT_EQ(waiter.done, 1);
    *p = 2;
    h.Step(2);
    EXPECT_EQ(waiter.done, 2);
    EXPECT_EQ(p.use_count(), 1);  // the finished routines let go of their copies
}
