// Adverts in a children's game: with an interstitial loaded and ready the whole time, none
// shows at launch, in the menu, the hub, the map or during play; the first shows when the child
// leaves a won level by continue.
#include "services/services.h"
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
