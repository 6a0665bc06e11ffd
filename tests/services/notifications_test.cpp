/*
 * Exercises the reminders and the comeback reward against a pinned clock, with scheduling and
 * stored preferences handled by the harness's fakes. Going to the background schedules reminders
 * and coming back cancels them. The reward tests cover both ends of one stored value, LastTime:
 * written on pause, then read by a new timer, which turns the gap into a reward or none. The clock
 * has to be set before the code that reads it runs, and the shared fixture puts it back
 * afterwards.
 */
#include <ctime>

#include "engine/preference_store.h"
#include "engine/scene_manager.h"
#include "services/notifications_manager.h"
#include "services/show_notification.h"
#include "services_fixture.h"

using QZPlugins::NotificationsManager;

namespace {
// A local moment from its calendar fields.
std::chrono::system_clock::time_point At(int year, int month, int day, int hour, int minute = 0) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2025 becomes 125 and March becomes 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out daylight saving for that date, so 10:00 stays 10:00
    // local time even when the clocks change between two dates in a test.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class Reminders : public ServicesTest {
protected:
    NotificationsManager& Manager() { return *NotificationsManager::Instance(); }
    // Keyed by channel, so two reminders on one channel would collapse into one entry. The size of
    // the raw list is therefore checked separately.
    std::map<std::string, std::chrono::system_clock::time_point> Scheduled() {
        std::map<std::string, std::chrono::system_clock::time_point> out;
        for (auto& s : h.notifications().scheduled) out[s.channel] = s.notification.fireTime;
        return out;
    }
};

// Monday 3 March 2025, 14:00: each reminder at 10:00 on its day, the daily one tomorrow.
TEST_F(Reminders, PausingSchedulesOnePerTypeAtTenOnItsDayAndResumingCancelsAll) {
    // 14:00 is past the 10:00 slot, so the daily reminder can't fall on the same day. The others
    // count from today: 3 + 3 gives 6 March, 3 + 7 gives 10 March, and 30 days on from 3 March is
    // 2 April.
    ServiceClock::SetForTests([] { return At(2025, 3, 3, 14); });
    NotificationsManager& m = Manager();
    EXPECT_EQ(h.notifications().channels.size(), 4u);
    EXPECT_EQ(h.notifications().channels[1], (NotificationChannel{"ThreeDaily", "ThreeDaily", "ThreeDaily", 4}));
    m.OnApplicationPause(true);
    auto s = Scheduled();
    EXPECT_EQ(s["Daily"], At(2025, 3, 4, 10));
    EXPECT_EQ(s["ThreeDaily"], At(2025, 3, 6, 10));
    EXPECT_EQ(s["Weekly"], At(2025, 3, 10, 10));
    EXPECT_EQ(s["Monthly"], At(2025, 4, 2, 10));
    // Fatal on a mismatch, because the next line indexes the list.
    ASSERT_EQ(h.notifications().scheduled.size(), 4u);
    auto& first = h.notifications().scheduled[0].notification;
    EXPECT_EQ(first.smallIcon, "notif_icon_sml");
    EXPECT_TRUE(first.bigTextStyle);
    EXPECT_NEAR(first.color.g, 0x8A / 255.0f, 1e-4);
    EXPECT_EQ(NotificationsManager::NotificationIDS().size(), 4u);
    // The ids are held twice, in the static list and as text in the preferences. Both must fill on
    // pause and empty again on resume.
    EXPECT_NE(h.prefs().GetString("QZNotificationIDs"), "[]");

    m.OnApplicationPause(false);
    EXPECT_TRUE(h.notifications().scheduled.empty());
    EXPECT_TRUE(NotificationsManager::NotificationIDS().empty());
    EXPECT_EQ(h.prefs().GetString("QZNotificationIDs"), "[]");
    EXPECT_TRUE(log->Contains("NotificationManager:/ Cancelling notification: \"1\""));
}

TEST_F(Reminders, MutedNothingIsScheduledButResumingStillCancels) {
    NotificationsManager& m = Manager();
    NotificationsManager::SetNotificationsMute(true);
    EXPECT_EQ(h.prefs().GetInt("QZNotificationMute"), 1);
    // Drops the calls recorded so far, so the CancelAll expected at the end can't be left over
    // from setting up.
    h.notifications().calls.clear();
    m.OnApplicationPause(true);
    EXPECT_TRUE(h.notifications().scheduled.empty());
    m.OnApplicationPause(false);
    EXPECT_EQ(h.notifications().calls.back(), "CancelAll");
}

// An old platform loses the emoji word but keeps its place.
TEST_F(Reminders, OnAnOldPlatformEmojiWordsAreStripped) {
    struct Case {
        const char* level;
        std::string header;
    };
    // Level 22 strips and 23 keeps, which pins the boundary; an unknown level keeps too. Only the
    // star goes, so the spaces on either side of it remain as two.
    for (Case c : {Case{"22", "Well done  today"}, Case{"23", "Well done \u2B50 today"}, Case{"", "Well done \u2B50 today"}}) {
        SCOPED_TRACE(c.level);
        Services::ResetRun();
        PlatformBridge::SetHandler(
            [&](const std::string& cls, const std::string& member, const std::vector<std::string>&) -> std::optional<std::string> {
                // The empty level fails the last condition and falls through to nullopt, which
                // stands for a platform that gives no answer.
                if (cls == "android.os.Build$VERSION" && member == "SDK_INT" && *c.level) return std::string(c.level);
                return std::nullopt;
            });
        NotificationsManager m;
        m.CanDisplayEmojis();
        NotificationsManager::NotificationJson n{"Well done \u2B50 today", "Go\u2B50 on", 0};
        m.StripEmoji(n);
        EXPECT_EQ(n.header, c.header);
    }
}

TEST_F(Reminders, TheShippedTextsLoadByType) {
    NotificationsManager& m = Manager();
    // The four type numbers index the dictionary directly, and each needs at least one text.
    for (int type = 0; type < 4; ++type) EXPECT_FALSE(m.notificationDictionary[type].empty()) << type;
    EXPECT_TRUE(log->Contains("NotificationManager:/ notifications count: 7"));
}

// The main menu's side: what the timer hands over.
struct MenuStandIn : Component, NotificationRewardTarget {
    // Starts null so that "no reward" can be told from a delivered one. The pointer itself is
    // kept, letting the test check which reward arrived by its address.
    const NotificationReward* given = nullptr;
    void SetReward(const NotificationReward* r) override { given = r; }
};
using ComebackReward = ServicesTest;

// The main menu's object tagged "MainMenu" receives the reward for exactly 1, 3 or 7 whole days.
TEST_F(ComebackReward, OnlyExactlyOneThreeOrSevenWholeDaysPay) {
    static NotificationReward rewards[3];
    for (int i = 0; i < 3; ++i) rewards[i].Amount = i + 1;
    struct Case {
        std::string lastTime;
        int reward;  // index, -1 for none
    };
    const SceneCatalogue::Builder* real = SceneCatalogue::Get("MainMenu");
    // Copied by value, since registering the stub may replace what the pointer refers to. The
    // catalogue outlives this test, so the real builder is put back at the end.
    SceneCatalogue::Builder kept = real ? *real : SceneCatalogue::Builder{};
    SceneCatalogue::Register("MainMenu", [] {});
    h.LoadScene("MainMenu");
    ServiceClock::SetForTests([] { return At(2025, 3, 10, 12, 30); });
    // Against 10 March 12:30, 9 March 12:00 is 24.5 hours ago, one whole day, and pays index 0. 7
    // March 9:15 is three days and some hours, index 1; 3 March 12:30 is seven days to the minute,
    // index 2. Two days, ten days and the same day pay nothing, nor do the year 1, text that is no
    // date, or month 13.
    for (const Case& c : {Case{"2025/3/9/12/0/0", 0}, Case{"2025/3/8/12/0/0", -1}, Case{"2025/3/7/9/15/0", 1}, Case{"2025/3/3/12/30/0", 2},
                          Case{"2025/2/28/12/0/0", -1}, Case{"2025/3/10/12/0/0", -1}, Case{"1/1/1/0/0/0", -1}, Case{"garbage", -1},
                          Case{"2025/13/1/0/0/0", -1}}) {
        SCOPED_TRACE(c.lastTime);
        h.prefs().SetString("LastTime", c.lastTime);
        SceneObject& gm = SceneObject::Create("GameManager");
        auto& timer = gm.AddComponent<ShowNotification>();
        timer.thisRewards = {&rewards[0], &rewards[1], &rewards[2]};
        SceneObject& menu = SceneObject::Create("Menu");
        menu.SetTag("MainMenu");
        auto& target = menu.AddComponent<MenuStandIn>();
        // The stored time, the rewards and the tagged menu are all in place before the first frame
        // runs.
        h.Step(2);
        EXPECT_EQ(target.given, c.reward < 0 ? nullptr : &rewards[c.reward]);
        // Both objects go before the next case, with a frame to let that happen, so the next timer
        // meets only its own menu.
        Destroy(gm);
        Destroy(menu);
        h.Step();
    }
    if (kept) SceneCatalogue::Register("MainMenu", kept);
}

TEST_F(ComebackReward, LeavingStoresTheTimeInItsSixNumberForm) {
    ServiceClock::SetForTests([] { return At(2025, 3, 10, 9, 5); });
    auto& timer = SceneObject::Create("GameManager").AddComponent<ShowNotification>();
    timer.OnApplicationPause(true);
    // The numbers carry no leading zeros: 9:05:00 is written as 9/5/0, the same form the reward
    // cases feed in.
    EXPECT_EQ(h.prefs().GetString("LastTime"), "2025/3/10/9/5/0");
    EXPECT_GT(h.prefs().saveCount, 0) << "flushed at once";
}
}  // namespace
