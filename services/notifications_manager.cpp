/*
 * Turns a list of JSON texts into local notifications and keeps the ids of those it sent in a
 * preference, which lets a later start cancel them. Startup clears what an earlier run left,
 * settles whether emoji may stay, registers the channels and then loads the texts; the emoji step
 * must precede the load, because the texts are stripped as they are read. From then on pausing
 * schedules and resuming cancels, so the id list fills on the way out and is emptied on the way
 * in.
 */
#include "services/notifications_manager.h"

#include <sys/utsname.h>

#include <memory>
#include <regex>

#include "engine/local_notifications.h"
#include "engine/platform_bridge.h"
#include "engine/random.h"
#include "engine/text_resources.h"
#include "qzutils/editor_debug.h"
#include "qzutils/extensions.h"
#include "qzutils/json_helper.h"
#include "services/service_clock.h"

using QZUtils::EditorDebug;

namespace QZPlugins {

namespace {
constexpr NotificationsManager::NotificationType kTypes[] = {
    NotificationsManager::NotificationType::Daily, NotificationsManager::NotificationType::ThreeDaily,
    NotificationsManager::NotificationType::Monthly, NotificationsManager::NotificationType::Weekly};

std::string OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

// Keeps the leading run of visible ASCII from each space-separated word and drops the rest of that
// word from the first other character on: "café!" becomes "caf". A word that is a single emoji
// becomes empty while the spaces on both sides stay. A tab or line break also ends a word's kept
// part.
std::string StripText(const std::string& text) {
    static const std::regex printable("[!-~]*");
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        size_t space = text.find(' ', start);
        // After a trailing space, start equals the text's length, which substr accepts and answers
        // with an empty word, so that space survives the joining below.
        words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        std::smatch m;
        // The star lets the pattern match nothing, so a word that begins with an emoji yields an
        // empty string rather than a failed search.
        std::string kept = std::regex_search(words[i], m, printable, std::regex_constants::match_continuous) ? m.str() : "";
        if (i) out += ' ';
        out += kept;
    }
    return out;
}
}  // namespace

const char* NotificationsManager::TypeName(NotificationType type) {
    switch (type) {
        case NotificationType::Daily: return "Daily";
        case NotificationType::ThreeDaily: return "ThreeDaily";
        case NotificationType::Monthly: return "Monthly";
        case NotificationType::Weekly: return "Weekly";
    }
    return "Daily";
}

namespace {
// Both wrappers are made on first access and live until ResetRun(), so a reference returned by the
// accessors below must not be kept across that call.
std::unique_ptr<QZUtils::Preferences::QZPrefListClean<int>> idsPref;
std::unique_ptr<QZUtils::Preferences::QZPrefBool> mutePref;
}  // namespace

QZUtils::Preferences::QZPrefListClean<int>& NotificationsManager::notificationIDS() {
    if (!idsPref) idsPref = std::make_unique<QZUtils::Preferences::QZPrefListClean<int>>("QZNotificationIDs", false);
    return *idsPref;
}

QZUtils::Preferences::QZPrefBool& NotificationsManager::_notificationsMute() {
    if (!mutePref) mutePref = std::make_unique<QZUtils::Preferences::QZPrefBool>("QZNotificationMute", false);
    return *mutePref;
}

void NotificationsManager::ResetRun() {
    idsPref.reset();
    mutePref.reset();
    ResetQuitting();
}

std::vector<int> NotificationsManager::NotificationIDS() { return notificationIDS().Value()->Items(); }

// Saves at once instead of leaving the choice to a later save. Nothing is cancelled here: the flag
// is read on pause, when reminders are scheduled, and those already out are cancelled on return.
void NotificationsManager::SetNotificationsMute(bool mute) {
    _notificationsMute().SetValue(mute);
    PreferenceStore::Active().Save();
}

void NotificationsManager::Constructor() {
    MarkPersistent(sceneObject());
    (void)LocalNotifications::Active().LastIntentChannel();
    CancelNotifications();
    CanDisplayEmojis();
    SetUpNotificationChannels();
    LoadNotifications();
}

// Cancels the remembered ids one by one, then asks the service to cancel everything, which also
// covers notifications whose ids were not saved. The list is cleared after the loop that reads it,
// and saved so that the next start does not meet the old ids.
void NotificationsManager::CancelNotifications() {
    EditorDebug::Log("NotificationManager:/ Cancelling notifications");
    LocalNotifications& service = LocalNotifications::Active();
    auto ids = notificationIDS().Value();
    for (int id : ids->Items()) {
        EditorDebug::Log("NotificationManager:/ Cancelling notification: \"{0}\"", id);
        service.Cancel(id);
    }
    ids->Clear();
    notificationIDS().SaveData();
    service.CancelAllDisplayed();
    service.CancelAllScheduled();
    service.CancelAll();
}

void NotificationsManager::CanDisplayEmojis() {
    // Level 22 turns emoji off, 23 leaves them on. The flag can only go from true to false here,
    // so the default in the class decides when the platform gives no level.
    auto level = PlatformBridge::GetStaticInt("android.os.Build$VERSION", "SDK_INT");
    // Only a platform that says it is old loses the emoji; the desktop answers nothing.
    if (level && *level <= 22) {
        EditorDebug::Log("ALLOW EMOJIS SET TO FALSE: " + OperatingSystem());
        allowEmojis = false;
    }
}

void NotificationsManager::SetUpNotificationChannels() {
    LocalNotifications& service = LocalNotifications::Active();
    service.SetReceivedHandler(&NotificationReceivedCallback);
    auto registered = service.Channels();
    for (NotificationType type : kTypes) {
        std::string name = TypeName(type);
        // Compares ids, which are the type names, so a channel the service already lists is not
        // registered again.
        bool known = std::any_of(registered.begin(), registered.end(), [&](const NotificationChannel& c) { return c.id == name; });
        if (!known) service.RegisterChannel({name, name, name, 4});
    }
}

void NotificationsManager::NotificationReceivedCallback(int id, const std::string& title, const std::string& channel) {
    EditorDebug::Log("NotificationManager:/ Notification Received Callback: \nid={0}\nnotification={1}\nchannel={2}", id, title, channel);
}

// Groups the texts by their type number, which becomes the map key unchecked; SetNotifications()
// passes over numbers that are no type. Entries are appended to what the dictionary holds, so a
// second call would list the texts twice. A missing resource is read as empty text.
void NotificationsManager::LoadNotifications() {
    std::string text = TextResources::Load("Notifications/Notifications").value_or("");
    EditorDebug::Log("NotificationManager:/ notification json:\n" + text);
    auto items = QZUtils::JsonHelper<NotificationJson>::FromJson(text);
    EditorDebug::Log("NotificationManager:/ notifications count: {0}", static_cast<int>(items.size()));
    for (auto& n : items) {
        StripEmoji(n);
        notificationDictionary[n.type].push_back(n);
    }
}

void NotificationsManager::StripEmoji(NotificationJson& n) const {
    if (allowEmojis) return;
    n.header = StripText(n.header);
    n.message = StripText(n.message);
}

// Counts days from today, so a pause on the 5th at 23:50 puts Daily on the 6th at 10:00. Monthly
// means 30 days ahead, not the same date next month.
std::chrono::system_clock::time_point NotificationsManager::GetNotificationTime(NotificationType type) {
    auto now = ServiceClock::Now();
    switch (type) {
        // Tomorrow, like the others a morning hour (today's 00:05 has nearly always passed).
        case NotificationType::Daily: return ServiceClock::LocalDayAt(now, 1, 10, 0);
        case NotificationType::ThreeDaily: return ServiceClock::LocalDayAt(now, 3, 10, 0);
        case NotificationType::Weekly: return ServiceClock::LocalDayAt(now, 7, 10, 0);
        case NotificationType::Monthly: return ServiceClock::LocalDayAt(now, 30, 10, 0);
    }
    // The earliest possible time, which SetNotifications() takes as a sign not to schedule.
    return std::chrono::system_clock::time_point::min();
}

// Sends at most one notification per type and adds its id to the list. It cancels nothing itself
// and relies on startup or the last resume having emptied that list.
void NotificationsManager::SetNotifications() {
    LocalNotifications& service = LocalNotifications::Active();
    auto ids = notificationIDS().Value();
    auto now = ServiceClock::Now();
    for (auto& [typeValue, list] : notificationDictionary) {
        if (list.empty()) continue;
        auto type = static_cast<NotificationType>(typeValue);
        // A type number of 7 gets the earliest possible time and is dropped by the next check; the
        // four real types fall on a later day and pass it.
        auto when = typeValue >= 0 && typeValue <= 3 ? GetNotificationTime(type) : std::chrono::system_clock::time_point::min();
        if (when < now) continue;
        // The upper bound is exclusive: three texts give an index from 0 to 2. The check for an
        // empty list above keeps this range from being empty.
        const NotificationJson& pick = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
        LocalNotification n;
        n.title = pick.header;
        n.text = pick.message;
        n.fireTime = when;
        n.color = QZUtils::Extensions::ColorExtension::Hex("4A8AFF");
        n.bigTextStyle = true;
        n.smallIcon = "notif_icon_sml";
        n.largeIcon = "notif_icon_lrg";
        std::string channel = TypeName(type);
        int id = service.Send(n, channel);
        ids->Add(id);
        EditorDebug::Log("NotificationManager:/ Notification Set @Channel:{0} w/ id:{1}", channel, id);
    }
    // Saved while the app is on its way to the background: if the process is killed there, the
    // next start still finds the ids to cancel.
    notificationIDS().SaveData();
}

void NotificationsManager::OnApplicationPause(bool paused) {
    if (paused) {
        if (!NotificationsMute()) SetNotifications();
        return;
    }
    (void)LocalNotifications::Active().LastIntentChannel();
    CancelNotifications();
}

}  // namespace QZPlugins
