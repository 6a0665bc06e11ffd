#pragma once
// The desktop's D-Bus calls (sd-bus), made on one worker thread so that a slow or missing bus
// never holds a frame. Without a session bus (CI) the first call logs one warning and every call
// after it does nothing; without NetworkManager the network state comes from the routing table.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/application.h"

namespace DesktopBus {
// Shows a desktop notification (org.freedesktop.Notifications); `shown` receives its id on the
// main thread, 0 when nothing was shown.
void Notify(const std::string& appName, const std::string& title, const std::string& body, std::function<void(uint32_t)> shown);
void CloseNotification(uint32_t id);

// Watches the network on the worker: NetworkManager's connectivity and primary connection type
// over the system bus where it runs, else whether the routing table has a default route. A
// change reaches Application::SetInternetReachability on the main thread. The setting
// "network.reachability" ("none", "carrier", "lan") fixes the answer instead (a machine whose
// routing table says nothing useful).
void StartNetworkWatch(double intervalSeconds = 2);
void StopNetworkWatch();

// The answer of the routing table files' text (/proc/net/route, /proc/net/ipv6_route): a default
// route on an interface other than the loopback means a local network.
NetworkReachability ReachabilityFromRoutes(const std::string& ipv4Routes, const std::string& ipv6Routes);
}  // namespace DesktopBus
