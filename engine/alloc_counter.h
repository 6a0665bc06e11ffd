#pragma once
// Heap allocations made on the calling thread, for tests and benchmarks that pin a steady frame
// to none. The game itself does not count: only programs that link the counting operator new
// (tests/support/counting_new.cpp) do, and Counting() says whether this one does.
#include <cstdint>

namespace AllocCounter {
uint64_t Count();
bool Counting();
// Called by the counting operator new.
void Note();
void SetCounting();
}  // namespace AllocCounter
