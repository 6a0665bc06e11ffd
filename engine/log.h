#pragma once
// Engine log: information, warning, error, fanned out to sinks (console, file, test capture).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/format.h"

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, const std::string& line) = 0;
};

class Log {
public:
    template <typename... Args>
    static void Info(std::string_view fmt, const Args&... a) {
        Write(LogLevel::Info, Line(fmt, a...));
    }
    template <typename... Args>
    static void Warning(std::string_view fmt, const Args&... a) {
        Write(LogLevel::Warning, Line(fmt, a...));
    }
    template <typename... Args>
    static void Error(std::string_view fmt, const Args&... a) {
        Write(LogLevel::Error, Line(fmt, a...));
    }

    static void Write(LogLevel level, const std::string& line);
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Console output is on by default; tests and benchmarks turn it off to stay quiet.
    static void SetConsole(bool on);
    static const char* LevelName(LogLevel level);

    // Error lines nobody has read yet, kept while tracking is on: the test binary fails a test
    // that logged an error none of its capture sinks' queries matched (an error it did not expect).
    static void TrackUnreadErrors(bool on);
    // The unread error lines since the last call, oldest first; the list starts again empty.
    static std::vector<std::string> TakeUnreadErrors();
    // A capture sink's query matched these lines: they were expected.
    static void MarkErrorsRead(const std::vector<std::string>& lines);

private:
    // Formatted into one stream and line per thread whose room stays, so a line logged now and
    // then in play allocates nothing.
    template <typename... Args>
    static const std::string& Line(std::string_view fmt, const Args&... a) {
        thread_local std::ostringstream out;
        thread_local std::string line;
        out.str(std::string());
        detail::FormatInto(out, fmt, a...);
        line.assign(out.view());
        return line;
    }
};

// Appends every line with its local time to a file, flushed per line so a crash keeps the tail.
// A file that has reached `maxBytes` moves to <path>.1 (dropping the one before), when opened and
// while running, so a game left on for weeks keeps at most twice the limit.
class FileLogSink : public LogSink {
public:
    static constexpr long kDefaultMaxBytes = 1L << 20;
    explicit FileLogSink(const std::string& path, long maxBytes = kDefaultMaxBytes);
    ~FileLogSink() override;
    void Write(LogLevel level, const std::string& line) override;
    bool IsOpen() const { return file != nullptr; }

private:
    void Open();
    std::string path;
    long maxBytes;
    long size = 0;
    std::FILE* file = nullptr;
    std::mutex mutex;
};

// Keeps lines in memory so tests can assert on what was logged. An error line a query matches
// (or Entries returns) counts as read: the test expected it.
class CaptureLogSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };
    void Write(LogLevel level, const std::string& line) override;
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    std::vector<Entry> Entries() const;
    void Clear();

private:
    template <typename Match>
    int CountAndRead(Match match) const;
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

// Installs a capture sink for the lifetime of a scope (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture() : sink(std::make_shared<CaptureLogSink>()) { Log::AddSink(sink); }
    ~ScopedLogCapture() { Log::RemoveSink(sink); }
    CaptureLogSink* operator->() const { return sink.get(); }
    CaptureLogSink& operator*() const { return *sink; }

private:
    std::shared_ptr<CaptureLogSink> sink;
};
