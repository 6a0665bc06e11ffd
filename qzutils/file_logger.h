#pragma once
// Log calls that belong to one log file per application run. The lines themselves go to the
// engine log through EditorDebug; the file name, "Logs/Log <start time>.txt" in the persistent
// data directory, names the run, and ClearOldLogs() drops files older than a day.
#include <chrono>
#include <string>
#include <string_view>

#include "qzutils/editor_debug.h"

namespace QZUtils {

class FileLogger {
public:
    enum class FileLoggerClassification { LOG = 0, WARNING = 1, ERROR = 2 };

    template <typename... Args>
    static bool LogToFile(std::string_view data, const Args&... args) {
        EditorDebug::Log(data, args...);
        return true;
    }
    template <typename... Args>
    static bool LogWarningToFile(std::string_view data, const Args&... args) {
        EditorDebug::LogWarning(data, args...);
        return true;
    }
    template <typename... Args>
    static bool LogErrorToFile(std::string_view data, const Args&... args) {
        EditorDebug::LogError(data, args...);
        return true;
    }
    // Kept for callers that name a file; nothing is written.
    template <typename... Args>
    static bool LogToFile(FileLoggerClassification, std::string_view /*path*/, std::string_view /*data*/, const Args&...) {
        return true;
    }

    static void ClearOldLogs();

    // "yyyy-MMM-dd HH-mm-ss" of the run's start, fixed at the first read.
    static const std::string& LogDate();
    static std::string LogFileName();
    static std::string LogPath();
    static std::string LogDirectory();
    static std::chrono::system_clock::time_point ApplicationStartTime();
    // The date text for a moment, in local time ("2025-Jan-07 09-05-03").
    static std::string FormatLogDate(std::chrono::system_clock::time_point when);
    // Forgets the cached date (tests, or a fresh run in the same process).
    static void ResetLogDate();
};

}  // namespace QZUtils
