#pragma once
// Heap allocations made by the benchmark program, counted by its own operator new, so a frame
// benchmark can report how many a steady frame makes (state.counters["allocs/frame"]).
#include <cstdint>

namespace AllocationCount {
uint64_t Now();
}  // namespace AllocationCount
