#pragma once
// The platform's local notification service: channels, notifications scheduled for a moment,
// cancelling, the notification that opened the app and a received event. The desktop keeps the
// schedule in the preference store and shows a reminder that falls due while the game runs in
// the background as a desktop notification over D-Bus; tests install the fake, which records
// every call.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;  // 4 is high
    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    using Clock = std::chrono::system_clock;
    std::string title, text;
    Clock::time_point fireTime;
    Color color = Color::White();
    bool bigTextStyle = false;
    std::string smallIcon, largeIcon;
    int repeatHours = 0;  // 0: once
};

class LocalNotifications {
public:
    using ReceivedHandler = std::function<void(int id, const std::string& title, const std::string& channel)>;
    virtual ~LocalNotifications() = default;

    // The channel of the notification the app was opened from, if it was.
    virtual std::optional<std::string> LastIntentChannel() = 0;
    virtual std::vector<NotificationChannel> Channels() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void SetReceivedHandler(ReceivedHandler handler) = 0;
    // Answers the new notification's id.
    virtual int Send(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAll() = 0;

    static LocalNotifications& Active();
    static void SetActive(LocalNotifications* service);
};

// Records every call, for tests.
class FakeLocalNotifications : public LocalNotifications {
public:
    struct Sent {
        int id;
        LocalNotification notification;
        std::string channel;
    };
    std::optional<std::string> LastIntentChannel() override {
        calls.push_back("LastIntentChannel");
        return intentChannel;
    }
    std::vector<NotificationChannel> Channels() override { return channels; }
    void RegisterChannel(const NotificationChannel& channel) override {
        calls.push_back("RegisterChannel " + channel.id);
        channels.push_back(channel);
    }
    void SetReceivedHandler(ReceivedHandler handler) override { received = std::move(handler); }
    int Send(const LocalNotification& notification, const std::string& channelId) override {
        calls.push_back("Send " + channelId);
        scheduled.push_back({nextId, notification, channelId});
        return nextId++;
    }
    void Cancel(int id) override {
        calls.push_back("Cancel " + std::to_string(id));
        std::erase_if(scheduled, [id](const Sent& s) { return s.id == id; });
    }
    void CancelAllDisplayed() override { calls.push_back("CancelAllDisplayed"); }
    void CancelAllScheduled() override {
        calls.push_back("CancelAllScheduled");
        scheduled.clear();
    }
    void CancelAll() override {
        calls.push_back("CancelAll");
        scheduled.clear();
    }

    std::optional<std::string> intentChannel;
    std::vector<NotificationChannel> channels;
    std::vector<Sent> scheduled;
    std::vector<std::string> calls;
    ReceivedHandler received;
    int nextId = 1;
};

// The desktop: the schedule lives in the preference store under "LocalNotifications.schedule";
// Tick() (once a frame) shows what fell due, over D-Bus while the game is in the background and
// through the received handler while it is in front. Where no session bus runs (CI), one warning
// is logged and reminders are kept but never shown.
class DesktopLocalNotifications : public LocalNotifications {
public:
    DesktopLocalNotifications();
    ~DesktopLocalNotifications() override;
    std::optional<std::string> LastIntentChannel() override { return std::nullopt; }
    std::vector<NotificationChannel> Channels() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void SetReceivedHandler(ReceivedHandler handler) override { received = std::move(handler); }
    int Send(const LocalNotification& notification, const std::string& channelId) override;
    void Cancel(int id) override;
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    void CancelAll() override;

    void Tick(bool inBackground, LocalNotification::Clock::time_point now = LocalNotification::Clock::now());
    int PendingCount() const;

private:
    struct Entry {
        int id;
        std::string channel, title, text;
        int64_t fireSeconds;  // since the epoch
        int repeatHours;
    };
    std::vector<Entry> LoadSchedule() const;
    void SaveSchedule(const std::vector<Entry>& entries);
    std::vector<NotificationChannel> channels;
    std::vector<uint32_t> displayed;  // desktop notification ids
    ReceivedHandler received;
    int64_t lastCheck = 0;
};
