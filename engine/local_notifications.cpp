/*
 * Keeps reminders as a JSON list in the preference store and hands out those that fall due.
 * Send(), Cancel() and Tick() each load the whole list, change it and write it back, so no copy
 * stays in memory and reminders outlast the process. Channels, the received handler and the ids of
 * shown notifications live only in the object. Until a service is installed, callers reach one
 * that does nothing.
 */
#include "engine/local_notifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/desktop_bus.h"
#include "engine/log.h"
#include "engine/preference_store.h"

namespace {
class NullNotifications : public LocalNotifications {
public:
    std::optional<std::string> LastIntentChannel() override { return std::nullopt; }
    std::vector<NotificationChannel> Channels() override { return {}; }
    void RegisterChannel(const NotificationChannel&) override {}
    void SetReceivedHandler(ReceivedHandler) override {}
    int Send(const LocalNotification&, const std::string&) override { return 0; }
    void Cancel(int) override {}
    void CancelAllDisplayed() override {}
    void CancelAllScheduled() override {}
    void CancelAll() override {}
};
NullNotifications nullService;
LocalNotifications* activeService = nullptr;

constexpr const char* kScheduleKey = "LocalNotifications.schedule";
constexpr const char* kNextIdKey = "LocalNotifications.nextId";

int64_t ToSeconds(LocalNotification::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
}  // namespace

// Callers need no null check. The installed service is not owned here: it must stay alive until
// SetActive() is given another one or null.
LocalNotifications& LocalNotifications::Active() { return activeService ? *activeService : nullService; }
void LocalNotifications::SetActive(LocalNotifications* service) { activeService = service; }

DesktopLocalNotifications::DesktopLocalNotifications() = default;
DesktopLocalNotifications::~DesktopLocalNotifications() = default;

std::vector<NotificationChannel> DesktopLocalNotifications::Channels() { return channels; }

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Registering an id again replaces the old channel and moves it to the end of the list.
    std::erase_if(channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels.push_back(channel);
}

int DesktopLocalNotifications::Send(const LocalNotification& n, const std::string& channelId) {
    PreferenceStore& store = PreferenceStore::Active();
    // The counter is stored next to the schedule, so a new run does not reuse the id of a reminder
    // still waiting. Ids start at 1, which keeps them apart from the 0 that the do-nothing service
    // answers.
    int id = std::max(1, store.GetInt(kNextIdKey, 1));
    store.SetInt(kNextIdKey, id + 1);
    auto entries = LoadSchedule();
    // Only these fields are stored; colour, icons and the big text flag do not reach the desktop
    // notification.
    entries.push_back({id, channelId, n.title, n.text, ToSeconds(n.fireTime), n.repeatHours});
    SaveSchedule(entries);
    return id;
}

void DesktopLocalNotifications::Cancel(int id) {
    auto entries = LoadSchedule();
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    SaveSchedule(entries);
}

void DesktopLocalNotifications::CancelAllDisplayed() {
    for (uint32_t shown : displayed) DesktopBus::CloseNotification(shown);
    displayed.clear();
}

// The id counter is left alone, so ids handed out earlier are not given again.
void DesktopLocalNotifications::CancelAllScheduled() { SaveSchedule({}); }

void DesktopLocalNotifications::CancelAll() {
    CancelAllDisplayed();
    CancelAllScheduled();
}

int DesktopLocalNotifications::PendingCount() const { return static_cast<int>(LoadSchedule().size()); }

void DesktopLocalNotifications::Tick(bool inBackground, LocalNotification::Clock::time_point now) {
    int64_t seconds = ToSeconds(now);
    // A look at the schedule once a second is plenty for reminders days ahead.
    if (seconds == lastCheck) return;
    // Later calls within the same second return above without parsing the stored list. A reminder
    // sent in that second and already due waits for the next one.
    lastCheck = seconds;
    auto entries = LoadSchedule();
    bool changed = false;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->fireSeconds > seconds) {
            ++it;
            continue;
        }
        // A due entry is used up or moved on even when the game is in front and no handler is set.
        changed = true;
        if (inBackground) {
            DesktopBus::Notify(Application::productName(), it->title, it->text, [this](uint32_t shownId) {
                // An id of 0 is not kept, as CancelAllDisplayed() could close nothing with it.
                if (shownId) displayed.push_back(shownId);
            });
        } else if (received) {
            received(it->id, it->title, it->channel);
        }
        // Missed repeats are skipped and not shown one by one: with fireSeconds 1000, repeatHours
        // 1 and now 9000, the time steps through 4600 and 8200 to 11800, after a single
        // notification.
        if (it->repeatHours > 0) {
            while (it->fireSeconds <= seconds) it->fireSeconds += int64_t{it->repeatHours} * 3600;
            ++it;
        } else {
            it = entries.erase(it);
        }
    }
    if (changed) SaveSchedule(entries);
}

std::vector<DesktopLocalNotifications::Entry> DesktopLocalNotifications::LoadSchedule() const {
    std::vector<Entry> out;
    // The false turns off parse exceptions, so broken text comes back as a discarded value and is
    // handled below. A key never written reads as an empty list.
    auto doc = nlohmann::json::parse(PreferenceStore::Active().GetString(kScheduleKey, "[]"), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        Log::Error("LocalNotifications: the stored schedule is not a JSON list; it is dropped");
        return out;
    }
    for (auto& e : doc) {
        if (!e.is_object()) continue;
        // Missing fields take these defaults; without "fire" the time is 0, so the entry is due at
        // the next check.
        out.push_back({e.value("id", 0), e.value("channel", ""), e.value("title", ""), e.value("text", ""), e.value("fire", int64_t{0}),
                       e.value("repeatHours", 0)});
    }
    return out;
}

void DesktopLocalNotifications::SaveSchedule(const std::vector<Entry>& entries) {
    nlohmann::json doc = nlohmann::json::array();
    for (auto& e : entries)
        doc.push_back({{"id", e.id},
                       {"channel", e.channel},
                       {"title", e.title},
                       {"text", e.text},
                       {"fire", e.fireSeconds},
                       {"repeatHours", e.repeatHours}});
    // Text that is not valid UTF-8 would make dump() throw; the replace handler writes a
    // replacement character instead.
    PreferenceStore::Active().SetString(kScheduleKey, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
