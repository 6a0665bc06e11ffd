#pragma once
// Reminders that bring the child back: whenever the app goes to the background one reminder of
// each type is scheduled through the platform's local notification service (texts drawn at
// random from the resource "Notifications/Notifications"), and all are cancelled whenever it
// comes back. Every reminder, the daily one included, fires at 10:00 on its day.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "qzutils/json_record.h"
#include "qzutils/qz_pref.h"
#include "qzutils/singleton.h"

namespace QZPlugins {

class NotificationsManager : public QZUtils::Singleton<NotificationsManager> {
public:
    enum class NotificationType { Daily = 0, ThreeDaily = 1, Monthly = 2, Weekly = 3 };
    struct NotificationJson {
        std::string header, message;
        int type = 0;
    };

    std::map<int, std::vector<NotificationJson>> notificationDictionary;
    bool allowEmojis = true;

    static QZUtils::Preferences::QZPrefListClean<int>& notificationIDS();
    static QZUtils::Preferences::QZPrefBool& _notificationsMute();
    static std::vector<int> NotificationIDS();
    static bool NotificationsMute() { return _notificationsMute().Value(); }
    static void SetNotificationsMute(bool mute);

    void SetNotifications();
    static void CancelNotifications();
    void SetUpNotificationChannels();
    void LoadNotifications();
    static std::chrono::system_clock::time_point GetNotificationTime(NotificationType type);
    void StripEmoji(NotificationJson& n) const;
    void CanDisplayEmojis();
    static void NotificationReceivedCallback(int id, const std::string& title, const std::string& channel);
    static const char* TypeName(NotificationType type);
    // The preference wrappers belong to a run; a new run in the same process (tests) reads anew.
    static void ResetRun();

    void OnApplicationPause(bool paused) override;

protected:
    void Constructor() override;
};

QZ_RECORD(NotificationsManager::NotificationJson, header, message, type)

}  // namespace QZPlugins
