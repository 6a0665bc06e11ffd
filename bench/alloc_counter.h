#pragma once
// A benchmark's figure of heap allocations per frame, from the counter the tests share
// (engine/alloc_counter.h; the budget is none in a steady frame).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/alloc_counter.h"

namespace AllocCounter {

// Runs one frame per benchmark iteration and reports the allocations a frame made on average as
// the counter "allocs/frame".
template <typename Frame>
void Frames(benchmark::State& state, Frame frame) {
    const uint64_t before = Count();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(Count() - before) / static_cast<double>(frames) : 0;
}
}  // namespace AllocCounter
