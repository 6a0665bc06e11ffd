/*
 * Runs kp-service-server as a child process for the life of one object. The constructor waits for
 * the line on which the program prints its address and keeps that as the base for URLs. Requests
 * are read back over HTTP from the server's own log, so they can be fetched only while it runs.
 */
#pragma once
// The kp-service-server program, started for a test on a free port and stopped with it, and
// its record of the requests it saw.
#include <httplib.h>
#include <signal.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/process.h"

class ServiceServer {
public:
    explicit ServiceServer(const std::vector<std::string>& args = {}) {
        int readEnd = -1;
        pid = testing_support::SpawnPiped(KP_SERVICE_SERVER, args, readEnd);
        std::string line;
        if (pid > 0 && testing_support::ReadLine(readEnd, line)) {
            auto at = line.rfind("http://");
            if (at != std::string::npos) base = line.substr(at);
        }
        if (readEnd >= 0) close(readEnd);
    }
    ~ServiceServer() { Stop(); }
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    bool Ok() const { return !base.empty(); }
    std::string Url(const std::string& path) const { return base + path; }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            testing_support::Wait(pid);
            // Makes a second Stop, such as the destructor's, do nothing.
            pid = -1;
        }
    }

    // Every request so far: {"method", "path", "query": {...}, "headers": {...}}.
    std::vector<nlohmann::json> Requests() const {
        std::vector<nlohmann::json> out;
        httplib::Client client(base);
        auto res = client.Get("/_log");
        if (!res) return out;
        size_t start = 0;
        while (start < res->body.size()) {
            size_t end = res->body.find('\n', start);
            if (end == std::string::npos) end = res->body.size();
            // With exceptions off, a line that is not JSON comes back discarded and is skipped.
            auto line = nlohmann::json::parse(res->body.substr(start, end - start), nullptr, false);
            if (!line.is_discarded() && line.value("path", "") != "/_log") out.push_back(line);
            start = end + 1;
        }
        return out;
    }
    // The requests for paths that begin with `prefix`.
    std::vector<nlohmann::json> RequestsTo(const std::string& prefix) const {
        std::vector<nlohmann::json> out;
        // Searching backwards from position 0 can match only at the start: "/ads/" finds
        // "/ads/banner" but not "/fault/404/ads/banner".
        for (auto& r : Requests())
            if (r.value("path", "").rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }

private:
    pid_t pid = -1;
    std::string base;
};
