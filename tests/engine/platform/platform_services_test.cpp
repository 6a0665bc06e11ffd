// The desktop's platform services: picture bounds, the network state from the routing table,
// the reminder schedule in the store, the advert request's address.
#include <gtest/gtest.h>

#include "engine/desktop_ads_sdk.h"
#include "engine/desktop_bus.h"
#include "engine/harness.h"
#include "engine/image_codec.h"
#include "engine/local_notifications.h"
#include "engine/log.h"
#include "support/local_http_server.h"

namespace {
std::string Png(int w, int h) {
    Texture2D t{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200)};
    auto png = ImageCodec::EncodeToPNG(t);
    return {png.begin(), png.end()};
}

// A PNG whose header claims a size it does not have: the claim alone refuses it.
TEST(PictureBounds, TheHeaderIsCheckedBeforeAnythingIsDecoded) {
    std::string png = Png(32, 16);
    int w = 0, h = 0;
    ASSERT_TRUE(ImageCodec::PeekSize(png.data(), png.size(), w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    EXPECT_TRUE(ImageCodec::Decode(png, 32));
    EXPECT_FALSE(ImageCodec::Decode(png, 31));
    std::string huge = png;
    // IHDR width and height at bytes 16 to 23: 100,000 by 100,000.
    for (int at : {16, 20}) {
        huge[at] = 0;
        huge[at + 1] = 0x01;
        huge[at + 2] = static_cast<char>(0x86);
        huge[at + 3] = static_cast<char>(0xA0);
    }
    ScopedLogCapture log;
    Log::SetConsole(false);
    EXPECT_FALSE(ImageCodec::Decode(huge));
    EXPECT_TRUE(log->Contains("100000x100000"));
    EXPECT_FALSE(ImageCodec::Decode(std::string("GIF89a....")));
    EXPECT_FALSE(ImageCodec::Decode(std::string("\xFF\xD8\xFF", 3)));
}

TEST(NetworkState, ADefaultRouteOffTheLoopbackMeansALocalNetwork) {
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    struct Case {
        std::string v4, v6;
        NetworkReachability answer;
    };
    const std::string v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 00000400 00000001 "
        "00000000 00000003     eth0\n";
    const std::string v6Reject =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 ffffffff 00000001 "
        "00000000 00200200       lo\n";
    for (const Case& c :
         {Case{header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n", "", NetworkReachability::ReachableViaLocalAreaNetwork},
          Case{header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n", "", NetworkReachability::NotReachable},
          Case{header, v6Default, NetworkReachability::ReachableViaLocalAreaNetwork},
          Case{header, v6Reject, NetworkReachability::NotReachable}, Case{"", "", NetworkReachability::NotReachable}})
        EXPECT_EQ(DesktopBus::ReachabilityFromRoutes(c.v4, c.v6), c.answer) << c.v4 << c.v6;
}

// The schedule lives in the store: a due reminder leaves it, in front through the received
// handler; in the background it goes to D-Bus, which in a bus-less run only warns once.
TEST(DesktopReminders, TheScheduleIsKeptInTheStoreAndDueRemindersLeaveIt) {
    // No session bus, as in CI, and no reminder popping up on a developer's desktop.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kp-test-bus", 1);
    Harness h;
    ScopedLogCapture log;
    Log::SetConsole(false);
    DesktopLocalNotifications n;
    auto now = std::chrono::system_clock::now();
    LocalNotification soon, later;
    soon.title = "Back soon";
    soon.fireTime = now + std::chrono::seconds(10);
    later.title = "Later";
    later.fireTime = now + std::chrono::hours(48);
    int a = n.Send(soon, "Daily"), b = n.Send(later, "Weekly");
    EXPECT_NE(a, b);
    EXPECT_EQ(n.PendingCount(), 2);
    EXPECT_NE(h.prefs().GetString("LocalNotifications.schedule").find("Back soon"), std::string::npos);
    std::vector<std::string> received;
    n.SetReceivedHandler([&](int, const std::string& title, const std::string& channel) { received.push_back(title + "@" + channel); });
    n.Tick(false, now);
    EXPECT_TRUE(received.empty());
    n.Tick(false, now + std::chrono::seconds(11));
    EXPECT_EQ(received, std::vector<std::string>{"Back soon@Daily"});
    EXPECT_EQ(n.PendingCount(), 1);
    n.Cancel(b);
    EXPECT_EQ(n.PendingCount(), 0);

    // In the background: handed to the desktop (or, with no session bus, one warning).
    n.Send(soon, "Daily");
    n.Tick(true, now + std::chrono::seconds(12));
    EXPECT_EQ(n.PendingCount(), 0);
    EXPECT_EQ(received.size(), 1u);
    n.Send(soon, "Daily");
    n.Tick(true, now + std::chrono::seconds(13));
    EXPECT_TRUE(StepUntil(
        h, [&] { return log->Contains("DesktopBus: no session bus"); }, 5));
    h.Step(5);
    EXPECT_EQ(log->Count("DesktopBus:"), 1) << "one warning, however many reminders";

    h.prefs().SetString("LocalNotifications.schedule", "{broken");
    EXPECT_EQ(n.PendingCount(), 0);
    EXPECT_TRUE(log->Contains("LocalNotifications: the stored schedule is not a JSON list", LogLevel::Error));
}

TEST(DesktopAdverts, TheRequestCarriesTheUnitAndTheExtrasOnly) {
    AdRequest r;
    r.extras["npa"] = "1";
    EXPECT_EQ(DesktopAdsSdk::RequestUrl("http://127.0.0.1:9/ads/", AdKind::Interstitial, "pub-1/2", r),
              "http://127.0.0.1:9/ads/interstitial?unit=pub-1%2F2&npa=1");
}
}  // namespace
