/*
 * Runs notifications and network checks on one background thread, started by the first job posted.
 * Callers queue jobs under a mutex, and the worker takes one per pass and looks at the network
 * whenever a check is due. Results and log lines go back through MainThread::Post. The bus
 * connections and the last network state seen belong to the worker while it runs, so they need no
 * lock; the watch settings are atomics because callers write them while the worker reads.
 */
#include "engine/desktop_bus.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/settings.h"

namespace {
using Job = std::function<void()>;

// One thread runs every bus call in order; it lives until the program ends.
class Worker {
public:
    // Stops the thread before closing the connections, since a running job may still be using
    // them. The worker finishes the job in hand; jobs still queued are dropped.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
        if (session) sd_bus_flush_close_unref(session);
        if (system) sd_bus_flush_close_unref(system);
    }

    void Post(Job job) {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        // Started under the lock, so two first callers cannot both create the thread.
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        wake.notify_all();
    }

    // Worker thread only. Null (after one warning) when there is no session bus.
    sd_bus* Session() {
        // A failed open is remembered: later calls get null at once and neither try again nor
        // repeat the warning.
        if (!session && !sessionFailed) {
            int r = sd_bus_open_user(&session);
            if (r < 0) {
                sessionFailed = true;
                session = nullptr;
                std::string why = strerror(-r);
                MainThread::Post([why] { Log::Warning("DesktopBus: no session bus ({}); desktop notifications are off", why); });
            }
        }
        return session;
    }
    sd_bus* System() {
        // Fails without a warning, because Watch can fall back on the routing table.
        if (!system && !systemFailed) {
            if (sd_bus_open_system(&system) < 0) {
                systemFailed = true;
                system = nullptr;
            }
        }
        return system;
    }

    std::atomic<bool> watching{false};
    // The "network.reachability" setting, read on the main thread: -1 none given, else the answer.
    std::atomic<int> fixedAnswer{-1};
    // A request for one check right away; the worker clears it as it reads it.
    std::atomic<bool> watchNow{false};
    std::atomic<double> watchInterval{2};
    NetworkReachability lastSeen = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool seenOnce = false;

private:
    void Run() {
        // Already due, so the first pass does not wait.
        auto nextWatch = std::chrono::steady_clock::now();
        while (true) {
            Job job;
            {
                std::unique_lock lock(mutex);
                // Sleeps until there is a stop, a job, a request to look now, or the next check's
                // time.
                wake.wait_until(lock, nextWatch, [this] { return stopping || !jobs.empty() || watchNow; });
                if (stopping) return;
                if (!jobs.empty()) {
                    // Only the queue is touched under the lock. The job runs after it is released,
                    // so a slow bus call does not block a caller in Post.
                    job = std::move(jobs.front());
                    jobs.pop_front();
                }
            }
            if (job) job();
            // The exchange reads and clears in one step, so a request made just after it survives
            // for the next pass.
            bool due = watchNow.exchange(false) || std::chrono::steady_clock::now() >= nextWatch;
            if (watching && due) {
                Watch();
                // Counted from the end of the check, so slow checks do not pile up. Seconds become
                // whole milliseconds: 0.5 gives 500.
                nextWatch = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(watchInterval.load() * 1000));
            } else if (!watching) {
                // With the watch off, a deadline left in the past would end every wait at once and
                // spin the thread. An hour parks it; jobs and requests still wake it.
                nextWatch = std::chrono::steady_clock::now() + std::chrono::hours(1);
            }
        }
    }

    void Watch();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread thread;
    sd_bus* session = nullptr;
    sd_bus* system = nullptr;
    bool sessionFailed = false, systemFailed = false;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// A file that cannot be opened gives an empty text, which the route parser reads as no routes.
std::string ReadAll(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// NetworkManager's view, or false when it does not answer.
bool FromNetworkManager(sd_bus* bus, NetworkReachability& out) {
    if (!bus) return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    uint32_t connectivity = 0;
    int r = sd_bus_get_property_trivial(bus, "org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                        "org.freedesktop.NetworkManager", "Connectivity", &error, 'u', &connectivity);
    sd_bus_error_free(&error);
    if (r < 0) return false;
    // 4 is full connectivity; 3 (limited) and 2 (portal) cannot reach our servers either.
    if (connectivity != 4) {
        out = NetworkReachability::NotReachable;
        return true;
    }
    char* type = nullptr;
    // The error can be used again here because sd_bus_error_free resets it.
    r = sd_bus_get_property_string(bus, "org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                   "org.freedesktop.NetworkManager", "PrimaryConnectionType", &error, &type);
    sd_bus_error_free(&error);
    // If only this second call fails, the kind stays empty and counts as a local network, since
    // full connectivity is already known.
    std::string kind = r >= 0 && type ? type : "";
    // sd-bus allocates the string for the caller to free; after a failure it is still null, which
    // free accepts.
    free(type);
    out = kind == "gsm" || kind == "cdma" ? NetworkReachability::ReachableViaCarrierDataNetwork
                                          : NetworkReachability::ReachableViaLocalAreaNetwork;
    return true;
}

// Asks the sources in order: the fixed setting, NetworkManager, then the routing table.
// FromNetworkManager fills its result whenever it answers true, so the state is set on every path.
void Worker::Watch() {
    NetworkReachability now;
    if (int fixed = fixedAnswer; fixed >= 0) now = static_cast<NetworkReachability>(fixed);
    else if (!FromNetworkManager(System(), now))
        now = DesktopBus::ReachabilityFromRoutes(ReadAll("/proc/net/route"), ReadAll("/proc/net/ipv6_route"));
    // The first state is always reported, later ones only when they differ. The memory outlasts a
    // stop, so a restarted watch that finds the same state posts nothing.
    if (seenOnce && now == lastSeen) return;
    seenOnce = true;
    lastSeen = now;
    MainThread::Post([now] { Application::SetInternetReachability(now); });
}
}  // namespace

void DesktopBus::Notify(const std::string& appName, const std::string& title, const std::string& body,
                        std::function<void(uint32_t)> shown) {
    // The texts are copied into the job, as the caller's strings may be gone when it runs.
    TheWorker().Post([appName, title, body, shown = std::move(shown)] {
        uint32_t id = 0;
        if (sd_bus* bus = TheWorker().Session()) {
            sd_bus_error error = SD_BUS_ERROR_NULL;
            sd_bus_message* reply = nullptr;
            // The arguments after the name are 0 (replaces no earlier notification), no icon, the
            // title and body, two empty arrays (actions and hints), and -1, which leaves the
            // timeout to the notification server.
            int r = sd_bus_call_method(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "Notify", &error, &reply, "susssasa{sv}i", appName.c_str(), 0u, "",
                                       title.c_str(), body.c_str(), 0, 0, -1);
            if (r >= 0) sd_bus_message_read(reply, "u", &id);
            else {
                // A bus error carries its own message; a local failure has only the negative errno
                // in r.
                std::string why = error.message ? error.message : strerror(-r);
                MainThread::Post([why] { Log::Warning("DesktopBus: the notification was not shown ({})", why); });
            }
            sd_bus_error_free(&error);
            sd_bus_message_unref(reply);
        }
        // Runs on failure too, with the id still 0, so a caller waiting for the answer gets one.
        if (shown) MainThread::Post([shown, id] { shown(id); });
    });
}

void DesktopBus::CloseNotification(uint32_t id) {
    TheWorker().Post([id] {
        sd_bus* bus = TheWorker().Session();
        if (!bus) return;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        // The outcome is ignored: a notification that is already gone needs no closing.
        sd_bus_call_method(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "CloseNotification", &error, nullptr, "u", id);
        sd_bus_error_free(&error);
    });
}

void DesktopBus::StartNetworkWatch(double intervalSeconds) {
    Worker& w = TheWorker();
    std::string fixed = Settings::GetString("network.reachability");
    // Any other text, or none, gives -1 and leaves the answer to the real checks.
    w.fixedAnswer = fixed == "none"      ? static_cast<int>(NetworkReachability::NotReachable)
                    : fixed == "carrier" ? static_cast<int>(NetworkReachability::ReachableViaCarrierDataNetwork)
                    : fixed == "lan"     ? static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork)
                                         : -1;
    w.watchInterval = intervalSeconds;
    // Set before watchNow. A worker that saw the request first would use it up with the watch
    // still off and put the next check an hour away.
    w.watching = true;
    w.watchNow = true;
    w.Post({});  // starts or wakes the worker, which watches at once
}

// The thread stays for later jobs, and a check already under way may still post its result.
void DesktopBus::StopNetworkWatch() { TheWorker().watching = false; }

NetworkReachability DesktopBus::ReachabilityFromRoutes(const std::string& ipv4Routes, const std::string& ipv6Routes) {
    std::istringstream v4(ipv4Routes);
    std::string line;
    std::getline(v4, line);  // the header
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        fields >> iface >> destination;
        // The second column is the destination in hex, and all zeros is the default route. "eth0
        // 00000000" answers local network; "lo 00000000" or a line for a single subnet is passed
        // over.
        if (iface != "lo" && destination == "00000000") return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    std::istringstream v6(ipv6Routes);
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, f3, f4, f5, f6, f7, f8, f9, iface;
        // This table has no header, and the interface is the tenth and last column, so the eight
        // fields between the prefix and it are read only to get past them.
        fields >> destination >> prefix >> f3 >> f4 >> f5 >> f6 >> f7 >> f8 >> f9 >> iface;
        // A default route needs both a zero address and a zero prefix length. A line cut short
        // leaves the interface empty and does not count, nor does a default entry on the loopback.
        if (destination == std::string(32, '0') && prefix == "00" && !iface.empty() && iface != "lo")
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}
