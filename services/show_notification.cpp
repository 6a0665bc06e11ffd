/*
 * Turns local calendar time into a count of seconds, so that an absence is a plain subtraction.
 * Start reads the stored text and measures the absence; Update then checks it each frame and hands
 * a matching reward to the menu's component. Pausing or quitting stores the current moment for the
 * next Start. The scheduling methods work apart from this and pass reminder times to the native
 * facade.
 */
#include "services/show_notification.h"

#include <ctime>

#include "engine/preference_store.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "qzutils/editor_debug.h"
#include "services/plugin_interface.h"
#include "services/service_clock.h"

using QZUtils::EditorDebug;

namespace {
std::tm Local(ShowNotification::Clock::time_point t) {
    std::time_t raw = ShowNotification::Clock::to_time_t(t);
    std::tm local{};
    localtime_r(&raw, &local);
    return local;
}

// Counts from 1/1/1 at midnight, which gives 0; 1/1/2 at 01:00 gives 86400 + 3600 = 90000. The
// fields carry no time zone, so a difference across a daylight saving change is between clock
// readings, not time elapsed.
std::chrono::seconds FromFields(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    auto days =
        sys_days(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::day{static_cast<unsigned>(day)});
    auto epoch = sys_days(std::chrono::year{1} / January / 1);
    return duration_cast<seconds>(days - epoch) + hours(hour) + minutes(minute) + seconds(second);
}
}  // namespace

std::chrono::seconds ShowNotification::LocalSeconds(Clock::time_point t) {
    std::tm l = Local(t);
    // tm counts years from 1900 and months from 0.
    return FromFields(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour, l.tm_min, l.tm_sec);
}

std::string ShowNotification::FormatLocal(Clock::time_point t) {
    std::tm l = Local(t);
    return std::to_string(l.tm_year + 1900) + "/" + std::to_string(l.tm_mon + 1) + "/" + std::to_string(l.tm_mday) + "/" +
           std::to_string(l.tm_hour) + "/" + std::to_string(l.tm_min) + "/" + std::to_string(l.tm_sec);
}

bool ShowNotification::ParseLocal(const std::string& text, std::chrono::seconds& out) {
    int v[6];
    size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        size_t slash = text.find('/', start);
        // The first five fields must end at a slash and the sixth must not: "1/2/3" fails at i =
        // 2, a seventh field at i = 5.
        if ((i < 5) != (slash != std::string::npos)) return false;
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Digits only, which refuses signs and spaces; at most five of them keep stoi within int,
        // so it cannot throw.
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        v[i] = std::stoi(part);
        start = slash + 1;
    }
    std::chrono::year_month_day date{std::chrono::year{v[0]}, std::chrono::month{static_cast<unsigned>(v[1])},
                                     std::chrono::day{static_cast<unsigned>(v[2])}};
    // ok() refuses days such as 2023/2/29, and a second of 60 is let through because tm_sec may
    // hold a leap second. On failure out keeps its old value.
    if (v[0] < 1 || !date.ok() || v[3] > 23 || v[4] > 59 || v[5] > 60) return false;
    out = FromFields(v[0], v[1], v[2], v[3], v[4], v[5]);
    return true;
}

void ShowNotification::Start() { GetTime(); }

void ShowNotification::GetTime() {
    // With nothing stored, the default lies some two thousand years back, an absence that matches
    // no reward.
    lastTimeString = PreferenceStore::Active().GetString("LastTime", "1/1/1/0/0/0");
    Timings.clear();
    for (size_t start = 0;;) {
        size_t slash = lastTimeString.find('/', start);
        Timings.push_back(lastTimeString.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    auto now = ServiceClock::Now();
    timeMeasured = ParseLocal(lastTimeString, lastTime);
    if (!timeMeasured) {
        EditorDebug::LogWarning("ShowNotification: \"LastTime\" is not six numbers separated by \"/\" (\"{0}\"); no absence is measured",
                                lastTimeString);
        timeDifference = std::chrono::seconds(0);
        return;
    }
    timeDifference = LocalSeconds(now) - lastTime;
    EditorDebug::Log("lastTimeString:" + lastTimeString);
    EditorDebug::Log("lastTime:" + lastTimeString);
    EditorDebug::Log("nowTime:" + FormatLocal(now));
    EditorDebug::Log("Time: " + std::to_string(timeDifference.count()) + " s");
}

// Division drops the part day: 172799 s is 1 day, 172800 s is 2.
long long ShowNotification::WholeDays() const { return timeMeasured ? timeDifference.count() / 86400 : 0; }

void ShowNotification::Update() {
    if (!timeMeasured || SceneManager::ActiveSceneName() != "MainMenu") return;
    long long days = WholeDays();
    // Days 1, 3 and 7 become indexes 0, 1 and 2. Another count, such as 2 or 8, becomes 3 and
    // leaves on the next line, as does a reward list too short for the index.
    size_t index = days == 1 ? 0 : days == 3 ? 1 : days == 7 ? 2 : 3;
    if (index > 2 || index >= thisRewards.size()) return;
    SceneObject* menu = SceneObject::FindWithTag("MainMenu");
    NotificationRewardTarget* target = nullptr;
    // The first component that implements the interface is taken; if none does, the last failed
    // cast leaves target null.
    if (menu)
        for (auto& c : menu->Components())
            if ((target = dynamic_cast<NotificationRewardTarget*>(c.get()))) break;
    if (!target) return;
    target->SetReward(thisRewards[index]);
    // Said once: the reward is given again every frame the menu waits for it to be claimed.
    if (loggedReward == static_cast<int>(index)) return;
    loggedReward = static_cast<int>(index);
    static const char* kLines[] = {"111 - Eligible for Reward 1", "222 - Eligible for Reward 2", "333 - Eligible for Reward 3"};
    EditorDebug::Log(kLines[index]);
}

// The flag is ignored, so coming back to the app stores the moment as well. timeDifference is not
// measured again here.
void ShowNotification::OnApplicationPause(bool) {
    lastTime = LocalSeconds(ServiceClock::Now());
    SaveTime();
}

void ShowNotification::OnApplicationQuit() { OnApplicationPause(true); }

void ShowNotification::SaveTime() {
    PreferenceStore::Active().SetString("LastTime", FormatLocal(ServiceClock::Now()));
    PreferenceStore::Active().Save();
}

// The delays of 24, 72 and 168 hours match the 1, 3 and 7 days that Update rewards. notifs must
// hold at least three texts.
void ShowNotification::SetUpNotifications() {
    if (notifsSet) return;
    notifsSet = true;
    SetTimedNotification(1, 24, notifTitle, notifs[0]);
    SetTimedNotification(2, 72, notifTitle, notifs[1]);
    SetTimedNotification(3, 168, notifTitle, notifs[2]);
}

// The facade gets an absolute time, in whole seconds since the Unix epoch, rather than the delay.
void ShowNotification::SetTimedNotification(int id, int hoursDelay, const std::string& title, const std::string& content) {
    auto when = ServiceClock::Now() + std::chrono::hours(hoursDelay);
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    if (NativeManager* native = PluginInterface::NativeInstance()) native->SetNotification(id, seconds, title, content);
}

// The first showing is an absolute time in seconds, but the repeat interval is passed on in hours.
void ShowNotification::SetRepeatingNotification(int id, int hoursDelay, int hoursRepeat, const std::string& title,
                                                const std::string& content) {
    auto when = ServiceClock::Now() + std::chrono::hours(hoursDelay);
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    if (NativeManager* native = PluginInterface::NativeInstance())
        native->SetNotificationRepeating(id, seconds, hoursRepeat, title, content);
}
