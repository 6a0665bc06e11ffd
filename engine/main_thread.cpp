/*
 * Keeps one mutex-guarded list of calls that other threads append to and the main thread empties.
 */
#include "engine/main_thread.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
};
// Never destroyed: a worker that ends after the program's statics must still find it.
Queue& TheQueue() {
    // Construction of a function-local static is thread-safe, so two first callers get the same
    // queue.
    static Queue* queue = new Queue;
    return *queue;
}
}  // namespace

void MainThread::Post(std::function<void()> call) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.calls.push_back(std::move(call));
}

void MainThread::RunPosted() {
    Queue& q = TheQueue();
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(q.mutex);
        // Swapping empties the list under the lock; the calls then run unlocked, so one that posts
        // again does not deadlock.
        calls.swap(q.calls);
    }
    for (auto& call : calls)
        if (call) call();
}

void MainThread::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.calls.clear();
}
