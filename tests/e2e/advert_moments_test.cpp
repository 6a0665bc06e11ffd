// Adverts in a children's game: with an interstitial loaded and ready the whole time, none
// shows at launch, in the menu, the hub, the map or during play; the first shows when the child
// leaves a won level by continue.
#include "engine/desktop_ads_sdk.h"
#include "services/google_ads.h"
#include "services/plugin_interface.h"
#include "services/services.h"
#include "support/local_http_server.h"
#include "support/service_server.h"
#include "tests/e2e/play_through.h"

namespace {
// The advert network always has an interstitial ready; answers how often one was shown.
int ReadyAndShown(Harness& h) {
    FakeAdsSdk::FakeAdvert* ad = h.ads().Latest(AdKind::Interstitial);
    if (!ad) return 0;
    int shown = 0;
    for (auto& made : h.ads().created)
        if (made->kind == AdKind::Interstitial) shown += made->shows;
    if (!ad->loaded && !ad->showing) ad->FinishLoad();
    return shown;
}
}  // namespace

TEST(AdvertMoments, NoneAtLaunchOrDuringPlayOneWhenLeavingALevel) {
    Services::ResetRun();  // a run of its own, even after other play-throughs in this process
    PlayThrough p("adverts");
    p.h.Step(2);
    p.h.ads().CompleteInitialize();
    ASSERT_NE(p.h.ads().Latest(AdKind::Interstitial), nullptr) << "the boot scene makes the advert objects";
    EXPECT_EQ(ReadyAndShown(p.h), 0);
    p.ToTheMap();
    if (HasFatalFailure()) return;
    EXPECT_EQ(ReadyAndShown(p.h), 0) << "an advert at launch, in the menu, the hub or the map";
    p.PlaySweets(1, "adverts-popup");
    if (HasFatalFailure()) return;
    p.ThroughTheTutorial();
    if (HasFatalFailure()) return;
    EXPECT_EQ(ReadyAndShown(p.h), 0);
    p.WinSweets();
    ASSERT_TRUE(p.level().completed);
    EXPECT_EQ(ReadyAndShown(p.h), 0) << "an advert during play";
    p.ContinueFromWellDone();
    if (HasFatalFailure()) return;
    EXPECT_EQ(ReadyAndShown(p.h), 1) << "continue shows the interstitial that is ready";
    for (AdRequest& r : p.h.ads().AllRequests()) EXPECT_EQ(r.extras["npa"], "1");
}

// The desktop's own advert against the local server, as a child sees it: the picture on a card
// with its large close button from the first frame.
TEST(AdvertMoments, TheDesktopCardClosesByItsBigButton) {
    Services::ResetRun();
    ServiceServer server;
    ASSERT_TRUE(server.Ok());
    ScopedSettings settings(R"({"ads":{"serverUrl":")" + server.Url("/ads") + R"("}})");
    PlayThrough p("desktop-advert");
    DesktopAdsSdk desktop;
    AdsSdk::SetActive(&desktop);
    GoogleAds* ads = PluginInterface::GoogleAdsInstance();
    ads->Create();
    ASSERT_TRUE(StepUntil(
        p.h, [&] { return ads->IsInterstitialReady(); }, 10));
    ads->ShowInterstitial();
    p.h.Step();
    ASSERT_NE(SceneObject::Find("AdvertClose"), nullptr);
    p.Shot("desktop-interstitial");
    ASSERT_TRUE(p.h.Tap("AdvertClose"));
    p.h.Step();
    EXPECT_EQ(SceneObject::Find("AdvertCard"), nullptr);
    AdsSdk::SetActive(&p.h.ads());
}
