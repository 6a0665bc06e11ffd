#pragma once
// The analytics client: the current screen's name and events with one string parameter.
// The desktop writes JSON lines to a file in the data directory and sends nothing anywhere;
// tests install the fake and read back what was reported.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void SetCurrentScreen(const std::string& screenName) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) = 0;

    // The client the game uses; without one installed, reports go nowhere.
    static Analytics& Active();
    static void SetActive(Analytics* client);
};

// Appends one JSON object a line: {"time":..,"screen":..} or {"time":..,"event":..,"parameter":..,"value":..}.
class FileAnalytics : public Analytics {
public:
    explicit FileAnalytics(std::string path);
    void SetCurrentScreen(const std::string& screenName) override;
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override;
    const std::string& Path() const { return path; }

private:
    void Append(const std::string& line);
    std::string path;
    std::mutex mutex;
    bool warned = false;
};

// Records every call, for tests.
class FakeAnalytics : public Analytics {
public:
    struct Event {
        std::string name, parameter, value;
        bool operator==(const Event&) const = default;
    };
    void SetCurrentScreen(const std::string& screenName) override { screens.push_back(screenName); }
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override {
        events.push_back({name, parameter, value});
    }
    int Count(const std::string& name, const std::string& parameter, const std::string& value) const;
    int CountEvents(const std::string& name) const;
    bool HasScreen(const std::string& screenName) const;
    void Clear() {
        screens.clear();
        events.clear();
    }

    std::vector<std::string> screens;
    std::vector<Event> events;
};
