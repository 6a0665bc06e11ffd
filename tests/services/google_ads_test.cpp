/*
 * Plays advert life cycles by hand against a fake SDK and checks what the requests carry, when an
 * advert is replaced and when a reward counts. A test creates the adverts, completes the SDK's
 * initialisation itself, takes the latest fake advert of a kind and fires its events: load,
 * failure, close or reward. Waiting code moves on as the harness h steps or advances, so the order
 * of events and steps is part of what is checked. The last test puts the desktop SDK in the fake's
 * place and reads the requests that reach the local server.
 */
#include "services/google_ads.h"

#include "engine/desktop_ads_sdk.h"
#include "engine/input.h"
#include "engine/preference_store.h"
#include "services/consent_form.h"
#include "services_fixture.h"

namespace {
class Adverts : public ServicesTest {
protected:
    // The two calls must stay in this order: Create() starts the initialisation, and no advert
    // exists until CompleteInitialize() finishes it. After this, Latest() has an advert of the
    // three kinds to give.
    GoogleAds& Created() {
        GoogleAds* ads = PluginInterface::GoogleAdsInstance();
        ads->Create();
        h.ads().CompleteInitialize();
        return *ads;
    }
    // Gives the newest advert of a kind, so a pointer taken before a replacement keeps naming the
    // old one. The interstitial test relies on that to compare the two.
    FakeAdsSdk::FakeAdvert* Latest(AdKind kind) { return h.ads().Latest(kind); }
    // A missing key becomes "(none)", so a request without npa fails the comparison with "0" or
    // "1" instead of throwing from at().
    static std::string Npa(const AdRequest& r) { return r.extras.count("npa") ? r.extras.at("npa") : "(none)"; }
};

// Every request is non-personalised for a child, whatever the consent; with the child setting off,
// the consent read when the request is built decides.
TEST_F(Adverts, NonPersonalisedForAChildWhateverTheConsentSays) {
    struct Case {
        bool childDirected, allowed;
        const char* npa;
    };
    // The four rows are all the combinations. {true, true} shows the child setting outranking a
    // yes, and {false, true} is the one row that gives "0".
    for (Case c : {Case{true, false, "1"}, Case{true, true, "1"}, Case{false, false, "1"}, Case{false, true, "0"}}) {
        SCOPED_TRACE(std::string("child ") + (c.childDirected ? "on" : "off") + ", consent " + (c.allowed ? "yes" : "no"));
        Use(std::string(R"({"ads":{"childDirected":)") + (c.childDirected ? "true" : "false") + "}}");
        QZConsentForm::SetPersonalisedAdsAllowed(c.allowed);
        EXPECT_EQ(Npa(GoogleAds::BuildRequest()), c.npa);
        EXPECT_EQ(GoogleAds::BuildRequest().extras.size(), 1u) << "a request carries nothing but npa";
    }
    // Consent changing later: requests built from then on follow it (child setting off).
    Use(R"({"ads":{"childDirected":false}})");
    QZConsentForm::SetPersonalisedAdsAllowed(false);
    GoogleAds& ads = Created();
    // The consent is also handed to the SDK apart from the requests, and the last value it was
    // given is the refusal set before creation.
    EXPECT_EQ(h.ads().partnerConsent.back(), false);
    QZConsentForm::SetPersonalisedAdsAllowed(true);
    ads.LoadInterstitial();
    // One fake advert holds both loads: front() was made at creation under the refusal, back() by
    // LoadInterstitial() after the yes.
    EXPECT_EQ(Npa(Latest(AdKind::Interstitial)->loads.front()), "1");
    EXPECT_EQ(Npa(Latest(AdKind::Interstitial)->loads.back()), "0");
    EXPECT_EQ(Npa(Latest(AdKind::Banner)->loads.back()), "1") << "the banner keeps its request until reloaded";
    ads.Reload();
    EXPECT_EQ(Npa(Latest(AdKind::Banner)->loads.back()), "0");
}

TEST_F(Adverts, CreatingMakesThreeAdvertsOnceTheSdkIsReady) {
    GoogleAds* ads = PluginInterface::GoogleAdsInstance();
    EXPECT_EQ(ads->sceneObject().name(), "GoogleAdManager");
    EXPECT_TRUE(ads->sceneObject().IsPersistent());
    ads->Create();
    EXPECT_FALSE(GoogleAds::AdsCreated) << "initialising";
    EXPECT_TRUE(h.ads().created.empty());
    h.ads().CompleteInitialize();
    EXPECT_TRUE(GoogleAds::AdsCreated);
    EXPECT_TRUE(log->Contains("Google Ads Created"));
    // The assertion must be a fatal one, because the lines below dereference these pointers.
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) ASSERT_NE(Latest(kind), nullptr);
    EXPECT_EQ(Latest(AdKind::Interstitial)->unitId, ads->VideoInterstitialKey);
    EXPECT_FALSE(Latest(AdKind::Banner)->showing) << "the banner is hidden at once";
    EXPECT_EQ(PluginInterface::GoogleAdsInstance(), ads) << "one advert object";
}

TEST_F(Adverts, AShownInterstitialIsReplacedByAFreshOneAfterItCloses) {
    GoogleAds& ads = Created();
    ads.ShowInterstitial();  // none loaded: nothing happens, nobody waits
    EXPECT_EQ(Latest(AdKind::Interstitial)->shows, 0);
    // Kept so that the advert present after the close can be told from this one.
    auto* first = Latest(AdKind::Interstitial);
    first->FinishLoad();
    EXPECT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    EXPECT_TRUE(first->showing);
    first->Close();
    EXPECT_TRUE(log->Contains("GoogleAds: Interstital Closed"));
    h.Step(3);
    EXPECT_EQ(Latest(AdKind::Interstitial), first) << "about 0.1 s later, not at once";
    // The three steps plus 0.15 s take the clock past the delay of about 0.1 s, so the replacement
    // must exist by now.
    h.Advance(0.15f);
    auto* second = Latest(AdKind::Interstitial);
    ASSERT_NE(second, first);
    EXPECT_TRUE(first->destroyed);
    // The replacement has begun its own load, with no call from the test.
    EXPECT_EQ(second->loads.size(), 1u);
}

TEST_F(Adverts, AFailedInterstitialWaitsForTheNetworkThenFiveSeconds) {
    GoogleAds& ads = Created();
    auto* ad = Latest(AdKind::Interstitial);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    ad->FailLoad("no fill");
    EXPECT_TRUE(log->Contains("GoogleAds: Interstital Failed to Load: no fill"));
    // Long enough for two of the 10 s network checks to pass, at 10 s and 20 s after the failure,
    // both finding no network.
    h.Advance(25);
    EXPECT_EQ(ad->loads.size(), 1u) << "no request while offline";
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Counted from the failure, the device comes online at 25 s, the next check falls at 30 s and
    // the load is due at 35 s. This stops at 34 s, and the 2.1 s below reach 36.1 s.
    h.Advance(5 + 4);  // the next check within 10 s, then 5 s
    EXPECT_EQ(ad->loads.size(), 1u) << "not before the check after coming online plus 5 s";
    h.Advance(2.1f);
    EXPECT_EQ(ad->loads.size(), 2u);
    EXPECT_EQ(Latest(AdKind::Interstitial), ad) << "the same advert loads again";
    (void)ads;
}

// The reward event may come after the closed event: it counts for ten end-of-frame checks.
TEST_F(Adverts, ARewardCountsOnlyWithinTenFramesOfClosing) {
    struct Case {
        int rewardAfterFrames;  // -1: never
        bool paid;
    };
    // Reward 0 arrives after the close but before a frame has passed, 5 lies inside the ten
    // checks, and 12 comes when they have run out.
    for (Case c : {Case{-1, false}, Case{0, true}, Case{5, true}, Case{12, false}}) {
        SCOPED_TRACE(c.rewardAfterFrames);
        GoogleAds& ads = *PluginInterface::GoogleAdsInstance();
        // The advert object lives on from one case to the next, so it is created in the first pass
        // and reused afterwards.
        if (!GoogleAds::AdsCreated) {
            ads.Create();
            h.ads().CompleteInitialize();
        }
        int paid = 0;
        // Set again in each pass because the handler refers to this pass's own counter.
        ads.OnVideoComplete = [&] { ++paid; };
        auto* ad = Latest(AdKind::Rewarded);
        ad->FinishLoad();
        ASSERT_TRUE(ads.VideoAvailable());
        ads.ShowRewarded();
        ad->Close();
        // Fourteen frames reach past frame 12, so the late reward really is sent and then ignored.
        for (int f = 0; f < 14; ++f) {
            if (f == c.rewardAfterFrames) ad->EarnReward();
            h.Step();
        }
        EXPECT_EQ(paid, c.paid ? 1 : 0);
        // The next pass takes Latest() and finishes its load, so the replacement for the closed
        // advert must exist before the loop goes round.
        h.Advance(1.1f);  // the next rewarded advert is there
    }
}

// The desktop advert network against the local server: every request of every advert kind,
// first loads and reloads alike, asks for non-personalised adverts and carries nothing about
// the child or the device.
TEST_F(Adverts, EveryDesktopRequestIsNonPersonalisedAndCarriesNoIdentifier) {
    DesktopAdsSdk desktop;
    AdsSdk::SetActive(&desktop);
    // With rewardSeconds at 0 the rewarded card can be closed straight away, as the back key does
    // below.
    Use(R"({"ads":{"serverUrl":")" + Server().Url("/ads") + R"(","rewardSeconds":0}})");
    QZConsentForm::SetPersonalisedAdsAllowed(true);  // a grown-up said yes: a child still gets "1"
    QZConsentForm::SetHasPickedConsent(true);
    GoogleAds* ads = PluginInterface::GoogleAdsInstance();
    ads->Create();
    ASSERT_TRUE(Until([&] { return ads->IsInterstitialReady() && ads->VideoAvailable() && ads->bannerLoaded; }));
    // The card is there with its close button from the first frame.
    ads->ShowInterstitial();
    ASSERT_NE(h.Find("AdvertClose"), nullptr);
    EXPECT_TRUE(h.Tap("AdvertClose"));
    h.Step();
    EXPECT_EQ(h.Find("AdvertCard"), nullptr);
    ads->ShowRewarded();
    ASSERT_NE(h.Find("AdvertCard"), nullptr);
    h.BackKey();  // Escape closes it too
    h.Step();
    EXPECT_EQ(h.Find("AdvertCard"), nullptr);
    ads->Reload();
    // Three kinds, loaded once at the start and once by Reload(), make six. It is a lower bound
    // because closing a card may also bring a new load.
    ASSERT_TRUE(Until([&] { return ads->IsInterstitialReady() && ads->VideoAvailable() && Server().RequestsTo("/ads").size() >= 6; }));

    auto requests = Server().RequestsTo("/ads");
    ASSERT_GE(requests.size(), 6u);
    for (auto& r : requests) {
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["query"].value("npa", ""), "1");
        // A list of permitted names: any other query key or header fails the test, including one
        // added later by the HTTP client itself.
        for (auto& [key, value] : r["query"].items()) EXPECT_TRUE(key == "npa" || key == "unit") << key;
        for (auto& [key, value] : r["headers"].items()) EXPECT_TRUE(key == "Host" || key == "Accept") << key << ": " << value;
    }
    // desktop is a local object, so the fixture's fake becomes the active SDK again before it is
    // destroyed.
    AdsSdk::SetActive(&h.ads());
}
}  // namespace
