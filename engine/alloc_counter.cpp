#include "engine/alloc_counter.h"

namespace {
// Per thread, so the audio thread or a worker cannot add to the main thread's figure.
thread_local uint64_t allocations = 0;
bool counting = false;
}  // namespace

uint64_t AllocCounter::Count() { return allocations; }
bool AllocCounter::Counting() { return counting; }
void AllocCounter::Note() { ++allocations; }
void AllocCounter::SetCounting() { counting = true; }
