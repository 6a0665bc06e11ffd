/*
 * Routes analytics reports to the installed client, or to one that drops them. FileAnalytics turns
 * each report into a JSON object with a timestamp and passes it to Append, which writes it as one
 * line under a lock. FakeAnalytics keeps reports in memory, and its queries here search those
 * lists.
 */
#include "engine/analytics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace {
class NullAnalytics : public Analytics {
public:
    void SetCurrentScreen(const std::string&) override {}
    void LogEvent(const std::string&, const std::string&, const std::string&) override {}
};
NullAnalytics nullClient;
Analytics* activeClient = nullptr;

double NowSeconds() {
    using namespace std::chrono;
    // Wall-clock seconds since the clock's epoch, with a fraction, so times can be compared
    // between runs.
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Analytics& Analytics::Active() { return activeClient ? *activeClient : nullClient; }
// The client is not owned; it must outlive its use here or be replaced, with null restoring the
// one that drops reports.
void Analytics::SetActive(Analytics* client) { activeClient = client; }

FileAnalytics::FileAnalytics(std::string filePath) : path(std::move(filePath)) {}

void FileAnalytics::SetCurrentScreen(const std::string& screenName) {
    nlohmann::json j{{"time", NowSeconds()}, {"screen", screenName}};
    // Replace malformed text rather than throw: a name from the game must never end the run.
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    nlohmann::json j{{"time", NowSeconds()}, {"event", name}, {"parameter", parameter}, {"value", value}};
    // Indent -1 keeps the object on a single line, and line breaks inside strings are escaped, so
    // one line is one report.
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::Append(const std::string& line) {
    // The lock covers the whole write and the warned flag, so lines from two threads cannot mix.
    std::lock_guard lock(mutex);
    // Append mode creates a missing file and keeps earlier lines; closing after each line leaves
    // nothing in the stream's buffer between reports.
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        // Only the first failure is logged. Later reports still try to open the file, and those
        // that fail are dropped.
        if (!warned) Log::Warning("Analytics: cannot append to \"{}\"", path);
        warned = true;
        return;
    }
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

int FakeAnalytics::Count(const std::string& name, const std::string& parameter, const std::string& value) const {
    // All three fields must match exactly; CountEvents compares the name alone.
    return static_cast<int>(std::count(events.begin(), events.end(), Event{name, parameter, value}));
}

int FakeAnalytics::CountEvents(const std::string& name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; }));
}

bool FakeAnalytics::HasScreen(const std::string& screenName) const {
    return std::find(screens.begin(), screens.end(), screenName) != screens.end();
}
