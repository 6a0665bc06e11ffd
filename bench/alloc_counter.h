#pragma once
// Counts heap allocations made by the whole benchmark program, so a benchmark can report how many
// a steady frame makes (the budget is none where the scene pools its objects).
#include <benchmark/benchmark.h>

#include <cstdint>

namespace AllocCounter {
uint64_t Count();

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
