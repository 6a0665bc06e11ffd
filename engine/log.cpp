/*
 * Sends each log line to the console and to every registered sink, and keeps error lines that
 * nobody has looked at yet while tracking is on. Log::Write() may run on several threads: the sink
 * list, the unread errors and each sink have their own mutex, and no list lock is held while a
 * sink runs. FileLogSink appends to a file and renames it when full. CaptureLogSink stores lines
 * in memory, and looking them up there marks matching errors as read.
 */
#include "engine/log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

namespace {
std::mutex sinksMutex;
// Built on first use, so a sink can be added while other static objects are still being set up.
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}
std::atomic<bool> consoleOn{true};

struct UnreadErrors {
    std::mutex mutex;
    bool tracking = false;
    std::vector<std::string> lines;
};
UnreadErrors& Unread() {
    static UnreadErrors unread;
    return unread;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, const std::string& line) {
    if (consoleOn) std::fprintf(level == LogLevel::Info ? stdout : stderr, "[%s] %s\n", LevelName(level), line.c_str());
    // Taken out of the lock (a sink may be removed meanwhile) into room kept per thread; a sink
    // that logs in turn gets a list of its own.
    thread_local std::vector<std::shared_ptr<LogSink>> kept;
    // Counts the Write() calls now running on this thread. A sink that logs enters at depth 1 and
    // fills nested, so the outer loop's kept list does not change under it.
    thread_local int depth = 0;
    std::vector<std::shared_ptr<LogSink>> nested;
    std::vector<std::shared_ptr<LogSink>>& sinks = depth == 0 ? kept : nested;
    {
        std::lock_guard lock(sinksMutex);
        // The copied pointers keep each sink alive through this call; one removed meanwhile by
        // another thread may still get this line.
        sinks = Sinks();
    }
    ++depth;
    if (level == LogLevel::Error) {
        UnreadErrors& unread = Unread();
        // Stored before the sinks run, so whoever finds the line in a CaptureLogSink can already
        // mark it read. The lock ends with this block, which lets a sink log an error of its own
        // without a deadlock.
        std::lock_guard lock(unread.mutex);
        if (unread.tracking) unread.lines.push_back(line);
    }
    for (auto& sink : sinks) sink->Write(level, line);
    --depth;
    // Drops the references but keeps the room, so an idle thread does not hold on to a removed
    // sink.
    sinks.clear();
}

void Log::TrackUnreadErrors(bool on) {
    UnreadErrors& unread = Unread();
    std::lock_guard lock(unread.mutex);
    unread.tracking = on;
    // Switching either way starts from an empty list.
    unread.lines.clear();
}

std::vector<std::string> Log::TakeUnreadErrors() {
    UnreadErrors& unread = Unread();
    std::lock_guard lock(unread.mutex);
    return std::exchange(unread.lines, {});
}

void Log::MarkErrorsRead(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    UnreadErrors& unread = Unread();
    std::lock_guard lock(unread.mutex);
    // Matching is by text, so every unread copy of the same line goes at once.
    std::erase_if(unread.lines, [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); });
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(sinksMutex);
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(sinksMutex);
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsole(bool on) { consoleOn = on; }

FileLogSink::FileLogSink(const std::string& p, long limit) : path(p), maxBytes(limit) { Open(); }
FileLogSink::~FileLogSink() {
    if (file) std::fclose(file);
}

void FileLogSink::Open() {
    std::error_code ec;
    auto existing = std::filesystem::file_size(path, ec);
    // A full file becomes path.1, replacing the one before it, so at most one older file stays. If
    // the rename fails, ec stays set and size restarts at 0: lines go on into the same file, and
    // the next try comes after another maxBytes.
    if (!ec && static_cast<long>(existing) >= maxBytes) {
        std::filesystem::rename(path, path + ".1", ec);
        existing = 0;
    }
    file = std::fopen(path.c_str(), "a");
    size = file && !ec ? static_cast<long>(existing) : 0;
}

void FileLogSink::Write(LogLevel level, const std::string& line) {
    std::lock_guard lock(mutex);
    if (!file) return;
    // Checked before writing, so a file can pass the limit by its last line: with maxBytes 1000
    // and size 990, a 50-byte line makes 1040 and the next line starts a new file.
    if (size >= maxBytes) {
        std::fclose(file);
        file = nullptr;
        Open();
        if (!file) return;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // localtime() may share one buffer across the process, which this sink's mutex would not
    // guard; localtime_r fills our own.
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    int written = std::fprintf(file, "%s.%03d [%s] %s\n", stamp, static_cast<int>(millis), Log::LevelName(level), line.c_str());
    if (written > 0) size += written;
    // Flushed line by line, so what was logged just before a crash is already out of the process.
    std::fflush(file);
}

void CaptureLogSink::Write(LogLevel level, const std::string& line) {
    std::lock_guard lock(mutex);
    entries.push_back({level, line});
}

template <typename Match>
int CaptureLogSink::CountAndRead(Match match) const {
    int count = 0;
    std::vector<std::string> read;
    {
        std::lock_guard lock(mutex);
        for (const Entry& e : entries) {
            if (!match(e)) continue;
            ++count;
            if (e.level == LogLevel::Error) read.push_back(e.line);
        }
    }
    // Called after the sink's mutex is released, so the two locks are never held together here.
    // Other levels are counted but not passed on, as only errors are tracked.
    Log::MarkErrorsRead(read);
    return count;
}

bool CaptureLogSink::Contains(std::string_view text, LogLevel level) const {
    return CountAndRead([&](const Entry& e) { return e.level == level && e.line.find(text) != std::string::npos; }) > 0;
}

bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

int CaptureLogSink::Count(std::string_view text) const {
    return CountAndRead([&](const Entry& e) { return e.line.find(text) != std::string::npos; });
}

std::vector<CaptureLogSink::Entry> CaptureLogSink::Entries() const {
    // Matches everything, so taking the entries counts as reading all errors captured so far.
    CountAndRead([](const Entry&) { return true; });
    std::lock_guard lock(mutex);
    return entries;
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex);
    // Clearing does not mark errors as read; those not looked up before stay in the unread list.
    entries.clear();
}
