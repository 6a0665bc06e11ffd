/*
 * Derives the name and place of the run's log file from the moment the run began. The date text is
 * worked out once and cached; file name, path and directory are each built from the one before, so
 * they agree until the cache is reset.
 */
#include "qzutils/file_logger.h"

#include <ctime>
#include <filesystem>

#include "engine/application.h"
#include "engine/time.h"
#include "qzutils/io_utilities.h"

namespace QZUtils {

namespace {
std::string cachedLogDate;
}

std::chrono::system_clock::time_point FileLogger::ApplicationStartTime() {
    auto sinceStart = std::chrono::microseconds(Time::RealMicros());
    // The start is found by taking the elapsed real time from the wall clock, so a clock
    // adjustment during the run would shift a later result.
    return std::chrono::system_clock::now() - std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceStart);
}

std::string FileLogger::FormatLogDate(std::chrono::system_clock::time_point when) {
    // Month names are fixed English abbreviations whatever the locale says.
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%s-%02d %02d-%02d-%02d", local.tm_year + 1900, kMonths[local.tm_mon % 12], local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

const std::string& FileLogger::LogDate() {
    // An empty string means not yet computed. Keeping the first result holds the file name steady
    // for the run.
    if (cachedLogDate.empty()) cachedLogDate = FormatLogDate(ApplicationStartTime());
    return cachedLogDate;
}

void FileLogger::ResetLogDate() { cachedLogDate.clear(); }

std::string FileLogger::LogFileName() { return "Log " + LogDate() + ".txt"; }

std::string FileLogger::LogPath() { return (std::filesystem::path(Application::persistentDataPath()) / "Logs" / LogFileName()).string(); }

std::string FileLogger::LogDirectory() { return std::filesystem::path(LogPath()).parent_path().string(); }

// Asking for the directory goes through LogPath and LogDate, so this call also fixes the run's
// date if nothing has read it yet.
void FileLogger::ClearOldLogs() { IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(LogDirectory(), std::chrono::hours(24), false); }

}  // namespace QZUtils
