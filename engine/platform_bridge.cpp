/*
 * Passes each call to the one installed handler and returns its answer; with none installed it
 * logs the request and answers nothing. GetStaticInt uses the same handler with no arguments and
 * reads the text as a decimal number.
 */
#include "engine/platform_bridge.h"

#include <cstdlib>

#include "engine/log.h"

namespace {
PlatformBridge::Handler handler;
}

std::optional<std::string> PlatformBridge::Call(const std::string& className, const std::string& function,
                                                const std::vector<std::string>& args, bool isStatic) {
    if (handler) return handler(className, function, args);
    Log::Info("PlatformBridge: {} {}.{} with {} arguments: no platform layer on the desktop", isStatic ? "static call" : "call", className,
              function, args.size());
    return std::nullopt;
}

std::optional<int> PlatformBridge::GetStaticInt(const std::string& className, const std::string& field) {
    if (!handler) {
        Log::Info("PlatformBridge: {}.{}: no platform layer on the desktop", className, field);
        return std::nullopt;
    }
    auto answer = handler(className, field, {});
    if (!answer) return std::nullopt;
    char* end = nullptr;
    long v = std::strtol(answer->c_str(), &end, 10);
    // Rejects text with no digits or with anything after them, so "30" is accepted and "30a"
    // answers nothing.
    if (end == answer->c_str() || *end) return std::nullopt;
    return static_cast<int>(v);
}

void PlatformBridge::SetHandler(Handler h) { handler = std::move(h); }
