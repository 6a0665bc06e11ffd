#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, for tests that talk HTTP. Routes are added
// before Start(); every request is recorded as "METHOD /path" in arrival order.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/harness.h"
#include "engine/log.h"

class LocalHttpServer {
public:
    LocalHttpServer() {
        server.set_tcp_nodelay(true);
        // One request per connection: a kept-alive connection would hold Stop() back a second.
        server.set_keep_alive_max_count(1);
        // Recorded on arrival, so tests see the order requests came in.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex);
            log.push_back(req.method + " " + req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    ~LocalHttpServer() { Stop(); }

    httplib::Server& routes() { return server; }

    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the accept loop runs is ignored, and join would then wait forever.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        Release();
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    std::vector<std::string> Log() const {
        std::lock_guard lock(mutex);
        return log;
    }

    // A route that holds its answer back until Release() (or ten seconds), like a dead server.
    void AddHangingRoute(const std::string& path) {
        server.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(10), [this] { return isReleased; });
            res.set_content("late", "text/plain");
        });
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            isReleased = true;
        }
        released.notify_all();
    }

    int port = 0;

private:
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool isReleased = false;
    std::vector<std::string> log;
};

// Steps frames until the predicate holds or the wall-clock limit passes; answers the predicate.
inline bool StepUntil(Harness& h, const std::function<bool()>& predicate, double seconds = 5, int* frames = nullptr) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        h.Step();
        if (frames) ++*frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Keeps the settings a test changes from leaking into the next one.
#include "engine/settings.h"
class ScopedSettings {
public:
    // The overrides as JSON text, merged over the current settings.
    explicit ScopedSettings(const std::string& overrides) : saved(Settings::Json()) {
        nlohmann::json merged = saved;
        merged.merge_patch(nlohmann::json::parse(overrides));
        Settings::SetJson(merged);
    }
    ~ScopedSettings() { Settings::SetJson(saved); }

private:
    nlohmann::json saved;
};
