#pragma once
// Seedable random numbers. An integer range excludes its upper bound; a float range includes both.
#include <cstdint>
#include <random>

class Random {
public:
    static void InitState(uint64_t seed) { Engine().seed(seed); }
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
    }
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        // Draw on a closed grid so both bounds can come out.
        uint32_t r = static_cast<uint32_t>(Engine()() & 0xFFFFFF);
        float v = minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(r) / static_cast<float>(0xFFFFFF));
        // Float rounding can step one ulp past a bound; the range is closed, so clamp.
        return v < minInclusive ? minInclusive : (v > maxInclusive ? maxInclusive : v);
    }
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{20261223};
        return engine;
    }
};
