#pragma once
// Counts heap allocations made by the whole benchmark program, so a benchmark can report how many
// a steady frame makes (the budget is none where the scene pools its objects).
#include <cstdint>

namespace AllocCounter {
uint64_t Count();
}  // namespace AllocCounter
