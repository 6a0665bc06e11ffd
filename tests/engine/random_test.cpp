// Random: integer ranges exclude the upper bound, float ranges include both, seeds repeat.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

// Each case compares the set of values drawn with the exact set expected, so a value never drawn
// fails as surely as one outside the range. An empty range, 7 to 7, and a reversed one, 2 to 1,
// both give the lower argument.
TEST(RandomRange, IntegerRangeIncludesTheLowerAndExcludesTheUpperBound) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    const Case cases[] = {
        {0, 3, {0, 1, 2}}, {5, 6, {5}}, {-3, -1, {-3, -2}}, {7, 7, {7}}, {2, 1, {2}},
    };
    // A fixed seed makes the draws, and so the result, the same in each run.
    Random::InitState(1);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.values) << "[" << c.min << ", " << c.max << ")";
    }
}

TEST(RandomRange, FloatRangeIncludesBothBounds) {
    struct Case {
        float min, max;
    };
    // Ranges one or two steps of a float wide must give each bound; none may step outside.
    const Case cases[] = {
        {1.0f, std::nextafter(1.0f, 2.0f)},
        {-std::nextafter(0.0f, 1.0f), 0.0f},
        {100.0f, std::nextafter(std::nextafter(100.0f, 200.0f), 200.0f)},
    };
    Random::InitState(2);
    for (const auto& c : cases) {
        bool sawMin = false, sawMax = false;
        for (int i = 0; i < 2000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            // Exact comparison works because the bounds are floats themselves. The range from 1
            // holds just two values, the one from 100 three, so 2000 draws meet both ends.
            sawMin |= v == c.min;
            sawMax |= v == c.max;
        }
        EXPECT_TRUE(sawMin && sawMax) << c.min << " to " << c.max;
    }
    EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);
}

TEST(RandomRange, FloatRangeNeverLeavesItsBounds) {
    Random::InitState(3);
    for (int i = 0; i < 20000; ++i) {
        float a = static_cast<float>(Random::Range(-1000, 1000)) / 7.0f;
        // At least 1/13 is added, so b lies above a. The odd divisors give bounds that are
        // rounded, where scaling a draw could slip past an end.
        float b = a + static_cast<float>(Random::Range(1, 1000)) / 13.0f;
        float v = Random::Range(a, b);
        ASSERT_TRUE(v >= a && v <= b) << v << " outside " << a << ".." << b;
    }
}

TEST(RandomRange, SeedingRepeatsTheSequence) {
    // Mixes integer and float draws, so both overloads must take their numbers from the seeded
    // state.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(0.0f, 1.0f));
        }
        return out;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

}  // namespace
