#pragma once
// Work that must not hold a frame back (decoding a downloaded picture, writing a cache file):
// it runs on a thread of its own, and its answer is handed to the main thread, where `done`
// runs in a later frame. `done` must hold weak handles only: the object that asked may be gone.
#include <functional>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/main_thread.h"

template <typename Work, typename Done>
void RunInBackground(Work work, Done done) {
    std::thread([work = std::move(work), done = std::move(done)]() mutable {
        auto answer = work();
        MainThread::Post([answer = std::move(answer), done = std::move(done)]() mutable { done(std::move(answer)); });
    }).detach();
}
