#pragma once
// Remembers when the app was last left ("LastTime") and, while the main menu is open, offers a
// comeback reward after an absence of exactly 1, 3 or 7 whole days. The reward goes to the
// component of the object tagged "MainMenu" that receives rewards; the menu shows and grants it.
#include <chrono>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/sprite.h"

struct NotificationReward {
    enum class RewardType { Currency = 0 };
    RewardType Type = RewardType::Currency;
    int Amount = 0;
    SpritePtr currencySprite;
};

// What the main menu offers for the comeback timer to hand a reward to.
class NotificationRewardTarget {
public:
    virtual ~NotificationRewardTarget() = default;
    virtual void SetReward(const NotificationReward* reward) = 0;
};

class ShowNotification : public Component {
public:
    using Clock = std::chrono::system_clock;
    // Seconds of local calendar time since the year 1, the form "LastTime" is read into.
    std::chrono::seconds lastTime{0};
    std::string lastTimeString;
    std::vector<std::string> Timings;
    std::chrono::seconds timeDifference{0};
    bool timeMeasured = false;  // false when "LastTime" could not be read
    std::vector<const NotificationReward*> thisRewards;
    std::vector<std::string> notifs{"HAPPY HOUR! Come and get some free stars!", "IT'S HAPPY HOUR! Claim your free stars now",
                                    "HAPPY HOUR! Get your huge reward now!"};
    std::string notifTitle = "Kestrel Police";
    bool notifsSet = false;
    int loggedReward = -1;  // the reward whose line was last written

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void GetTime();
    void SaveTime();
    void SetUpNotifications();
    void SetTimedNotification(int id, int hoursDelay, const std::string& title, const std::string& content);
    void SetRepeatingNotification(int id, int hoursDelay, int hoursRepeat, const std::string& title, const std::string& content);
    // The whole days of the measured absence.
    long long WholeDays() const;

    // "y/m/d/h/m/s" without leading zeros, and its seconds since the year 1; false when it is not
    // six numbers separated by "/".
    static std::string FormatLocal(Clock::time_point t);
    static bool ParseLocal(const std::string& text, std::chrono::seconds& out);
    static std::chrono::seconds LocalSeconds(Clock::time_point t);
};
