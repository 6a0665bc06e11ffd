#pragma once
// Hands work from other threads to the main thread: posted calls run at the start of the next
// frame (HttpPollSystem drains them with the finished transfers), in the order they were posted.
#include <functional>

namespace MainThread {
void Post(std::function<void()> call);
// Runs every call posted so far; calls posted while they run wait for the next frame.
void RunPosted();
// Drops what is waiting (a world ending).
void Clear();
}  // namespace MainThread
