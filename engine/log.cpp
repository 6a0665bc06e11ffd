#include "engine/log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {
std::mutex sinksMutex;
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}
std::atomic<bool> consoleOn{true};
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
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(sinksMutex);
        sinks = Sinks();
    }
    for (auto& sink : sinks) sink->Write(level, line);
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
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    int written = std::fprintf(file, "%s.%03d [%s] %s\n", stamp, static_cast<int>(millis), Log::LevelName(level), line.c_str());
    if (written > 0) size += written;
    std::fflush(file);
}

void CaptureLogSink::Write(LogLevel level, const std::string& line) {
    std::lock_guard lock(mutex);
    entries.push_back({level, line});
}

bool CaptureLogSink::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.level == level && e.line.find(text) != std::string::npos; });
}

bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

int CaptureLogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.line.find(text) != std::string::npos; }));
}

std::vector<CaptureLogSink::Entry> CaptureLogSink::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}
