// The game clock and the headless harness that steps it.
#include "engine/time.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/harness.h"

namespace {

TEST(GameClock, FrameTimesFollowTheTimeScale) {
    struct Case {
        float timeScale;
        float deltaTime;
        float timeAfter60;
    };
    // At scale 0.5 a frame of 16667 microseconds becomes 8333.5, rounded to 8334, and 60 of them
    // make 500040, or 0.50004 s. The rounding happens in each frame, so it adds up in the total.
    const Case cases[] = {{1, 0.016667f, 1.00002f}, {0.5f, 0.008334f, 0.50004f}, {2, 0.033334f, 2.00004f}, {0, 0, 0}};
    for (const auto& c : cases) {
        Harness h;
        Time::timeScale = c.timeScale;
        h.Step(60);
        EXPECT_FLOAT_EQ(Time::deltaTime, c.deltaTime) << c.timeScale;
        // The unscaled and real clocks ignore the time scale, even at 0, where game time stands
        // still.
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.016667f) << c.timeScale;
        EXPECT_FLOAT_EQ(Time::time(), c.timeAfter60) << c.timeScale;
        EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.00002f) << c.timeScale;
        EXPECT_EQ(Time::frameCount, 60);
        EXPECT_EQ(Time::DeltaMicros(), static_cast<int64_t>(16667 * c.timeScale + 0.5f));
    }
}

// A wait far beyond any session (a huge or infinite length from data or a script) waits for
// ever; it must not wrap round to a past moment and end at once.
TEST(GameClock, HugeDurationsStayHugeInMicroseconds) {
    // About a hundred years in seconds, which still fits in 64-bit microseconds.
    const int64_t century = Time::ToMicros(3.2e9f);
    EXPECT_GT(century, 0);
    // 1e13 s would be 1e19 microseconds, above the 64-bit limit of about 9.2e18, so it has to be
    // capped.
    for (float huge : {1e13f, 1e30f, std::numeric_limits<float>::infinity()}) EXPECT_GE(Time::ToMicros(huge), century) << huge;
    for (float huge : {-1e30f, -std::numeric_limits<float>::infinity()}) EXPECT_LE(Time::ToMicros(huge), -century) << huge;
    EXPECT_EQ(Time::ToMicros(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Time::ToMicros(1.5f), 1500000);
}

TEST(GameClock, ALongStallAdvancesGameTimeByAtMostAThirdOfASecond) {
    Harness h;
    h.world().Frame(5000000);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.333333f);
    // Only game time is capped; the unscaled and real clocks report the full five seconds.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 5.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 5.0f);
    EXPECT_EQ(Time::TimeMicros(), Time::kMaxFrameMicros);
}

TEST(GameClock, HarnessAdvancesWholeFramesUntilTheTimeHasPassed) {
    Harness h;
    h.Advance(1.0f);
    EXPECT_EQ(Time::frameCount, 60);
    // Even a millisecond costs a whole frame.
    h.Advance(0.001f);
    EXPECT_EQ(Time::frameCount, 61);
    int frames = 0;
    // The condition is tried before the first frame and after each one: it holds on the 11th try,
    // after 10 frames. The next call gives up after 0.5 s, which is 30 frames.
    EXPECT_TRUE(h.RunUntil([&] { return ++frames > 10; }, 1));
    EXPECT_FALSE(h.RunUntil([] { return false; }, 0.5f));
    EXPECT_EQ(Time::frameCount, 61 + 10 + 30);
}

TEST(GameClock, EachHarnessStartsFromZero) {
    {
        Harness h;
        // Leaves a changed scale and a running frame count behind for the next harness to clear.
        Time::timeScale = 3;
        h.Step(5);
    }
    Harness h;
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Time::TimeMicros(), 0);
}

}  // namespace
