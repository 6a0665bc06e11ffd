#include <gtest/gtest.h>

#include <memory>

#include "engine/harness.h"

namespace {
struct Waiter : Component {
    int done = 0;
    Routine UntilPositive(std::shared_ptr<int> p) {
        co_await WaitUntil{[p] { return *p > 0; }};
        ++done;
    }
    Routine WhileBelowTwo(std::shared_ptr<int> p) {
        co_await WaitWhile{[p] { return *p < 2; }};
        ++done;
    }
    Routine Both(std::shared_ptr<int> p) {
        co_await UntilPositive(p);
        co_await WhileBelowTwo(p);
    }
};
}  // namespace

// A predicate that captures by value, written inline in the co_await, survives the wait intact.
TEST(RoutineWaits, CapturingPredicatesWrittenInline) {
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
