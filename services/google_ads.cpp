/*
 * Runs the banner, interstitial and rewarded adverts through the adverts SDK. OnCreate reads the
 * ids, then Create starts the SDK, whose callback makes one advert of each kind. From there the
 * SDK's events drive the work: failures and closings start routines that wait for a connection and
 * load again, while the Show methods act only on an advert that has loaded. Every request goes
 * through BuildRequest, so the same consent rule applies to all of them.
 */
#include "services/google_ads.h"

#include "engine/application.h"
#include "engine/settings.h"
#include "qzutils/editor_debug.h"
#include "services/consent_form.h"

using QZUtils::EditorDebug;

bool GoogleAds::AdsCreated = false;

namespace {
bool Online() { return Application::internetReachability() != NetworkReachability::NotReachable; }
// Without the setting the app counts as child-directed, the stricter case.
bool ChildDirected() { return Settings::GetBool("ads.childDirected", true); }
}  // namespace

// "npa" is "0" only when the app is not child-directed and the stored consent says yes. With the
// default settings it is "1", whatever was answered on the form.
AdRequest GoogleAds::BuildRequest() {
    AdRequest request;
    bool personalised = !ChildDirected() && QZConsentForm::personalisedAdsAllowed();
    request.extras.emplace("npa", personalised ? "0" : "1");
    return request;
}

// Has to run before the callback in Create, which makes the adverts from these ids.
void GoogleAds::OnCreate() {
    BannerKey = Settings::GetString("ads.bannerId", "pub-0000000000000000/0000000001");
    VideoInterstitialKey = Settings::GetString("ads.interstitialId", "pub-0000000000000000/0000000002");
    RewardedKey = Settings::GetString("ads.rewardedId", "pub-0000000000000000/0000000003");
}

void GoogleAds::Create() {
    AdsSdk& sdk = AdsSdk::Active();
    // The same rule as in BuildRequest, applied before the SDK starts and so before the first
    // request goes out.
    sdk.SetPartnerConsent(!ChildDirected() && QZConsentForm::personalisedAdsAllowed());
    Ref<GoogleAds> self = *this;
    sdk.Initialize([self] {
        if (!self) return;
        EditorDebug::Log("Google Ads Created");
        self->CreateBanner();
        self->CreateInterstitial();
        self->CreateRewarded();
        // Set last, so a reader that sees true knows all three adverts have been created, though
        // not that they have loaded.
        AdsCreated = true;
    });
}

// ---------------------------------------------------------------------------------------------
// Banner

void GoogleAds::CreateBanner() {
    if (banner) banner->Destroy();
    banner = AdsSdk::Active().Create(AdKind::Banner, BannerKey);
    Ref<GoogleAds> self = *this;
    // The handlers are attached before Load, so that an early answer is not missed.
    banner->events.loaded = [self] {
        if (!self) return;
        EditorDebug::Log("GoogleAds: Banner Loaded");
        self->bannerLoaded = true;
    };
    banner->events.failedToLoad = [self](const std::string& message) {
        if (!self) return;
        self->bannerLoaded = false;
        EditorDebug::Log("GoogleAds: Banner Failed to Load: " + message);
    };
    banner->events.opened = [] { EditorDebug::Log("GoogleAds: Banner Opened"); };
    banner->events.closed = [self] {
        if (!self) return;
        self->bannerLoaded = false;
        EditorDebug::Log("GoogleAds: Banner Closed");
    };
    banner->events.leavingApplication = [] { EditorDebug::Log("GoogleAds: Banner Leaving Application"); };
    banner->SetPosition(AdPosition::Bottom);
    banner->Load(BuildRequest());
    // Loading must not put the banner on screen; it stays hidden until ShowBanner asks for it.
    banner->Hide();
}

float GoogleAds::GetBannerHeight() const { return banner ? banner->HeightInPixels() : 0; }
float GoogleAds::GetBannerWidth() const { return banner ? banner->WidthInPixels() : 0; }

// A call before the banner has loaded is dropped, not remembered, and one while it is showing does
// not move it. Two calls in the same frame leave only the later one running, so its position wins.
void GoogleAds::ShowBanner(AdPosition position) {
    if (isBannerShowing || !bannerLoaded) return;
    StopRoutine(bannerShow);
    bannerShow = StartRoutine(ShowBannerAtEndOfFrame(position));
}

Routine GoogleAds::ShowBannerAtEndOfFrame(AdPosition position) {
    co_await EndOfFrame{};
    // Checked again because the banner may have failed or closed while the routine waited for the
    // end of the frame.
    if (!bannerLoaded || !banner) co_return;
    banner->SetPosition(position);
    banner->Show();
    isBannerShowing = true;
}

void GoogleAds::HideBanner() {
    // Stops a show that is still waiting; otherwise ShowBanner followed by HideBanner in one frame
    // would end with the banner visible.
    StopRoutine(bannerShow);
    if (banner) banner->Hide();
    isBannerShowing = false;
}

// ---------------------------------------------------------------------------------------------
// Interstitial

void GoogleAds::CreateInterstitial() {
    interstitial = AdsSdk::Active().Create(AdKind::Interstitial, VideoInterstitialKey);
    SubscribeInterstitial();
    interstitial->Load(BuildRequest());
}

void GoogleAds::SubscribeInterstitial() {
    Ref<GoogleAds> self = *this;
    interstitial->events.loaded = [] { EditorDebug::Log("GoogleAds: Interstital Loaded"); };
    interstitial->events.failedToLoad = [self](const std::string& message) {
        EditorDebug::Log("GoogleAds: Interstital Failed to Load: " + message);
        // A failed load keeps the same advert and asks again after five seconds; if that fails
        // too, this handler runs once more.
        if (self) self->StartRoutine(self->Load(false, 5));
    };
    interstitial->events.opened = [] { EditorDebug::Log("GoogleAds: Interstital Opened"); };
    interstitial->events.closed = [self] {
        EditorDebug::Log("GoogleAds: Interstital Closed");
        // An interstitial that has been shown is replaced by a new one, not loaded again.
        if (self) self->StartRoutine(self->Load(true, 1));
    };
    interstitial->events.leavingApplication = [] { EditorDebug::Log("GoogleAds: Interstital Leaving App"); };
}

bool GoogleAds::IsInterstitialReady() const { return interstitial && interstitial->IsLoaded(); }

void GoogleAds::ShowInterstitial() {
    if (IsInterstitialReady()) interstitial->Show();
}

void GoogleAds::LoadInterstitial() {
    if (interstitial) interstitial->Load(BuildRequest());
}

// Waits for a connection first, looking every ten seconds. The advert is tested again after each
// wait, since another run of this routine may have replaced it meanwhile.
Routine GoogleAds::Load(bool _destroy, float _waitTime) {
    while (!Online()) co_await WaitRealSeconds{10};
    if (!interstitial) co_return;
    if (_destroy) {
        // Lets the closed handler that started this routine return before Destroy drops it.
        co_await WaitRealSeconds{0.1f};
        if (interstitial) interstitial->Destroy();  // also drops the five handlers
        interstitial.reset();
        CreateInterstitial();
    } else {
        co_await WaitRealSeconds{_waitTime};
        // The same advert again; its request is built anew with the same rules.
        if (interstitial) interstitial->Load(BuildRequest());
    }
}

// ---------------------------------------------------------------------------------------------
// Rewarded

void GoogleAds::CreateRewarded() {
    if (rewarded) rewarded->Destroy();
    rewarded = AdsSdk::Active().Create(AdKind::Rewarded, RewardedKey);
    Ref<GoogleAds> self = *this;
    rewarded->events.loaded = [] { EditorDebug::Log("GoogleAds: Rewarded Ad Loaded"); };
    rewarded->events.failedToLoad = [self](const std::string& message) {
        EditorDebug::Log("GoogleAds: Rewarded Ad Failed To Load: " + message);
        if (self) self->ReloadRewarded();
    };
    rewarded->events.opened = [] { EditorDebug::Log("GoogleAds: Rewarded Ad Opening"); };
    rewarded->events.failedToShow = [self] {
        EditorDebug::Log("GoogleAds: Rewarded Ad Failed To Show");
        if (self) self->ReloadRewarded();
    };
    rewarded->events.closed = [self] {
        EditorDebug::Log("GoogleAds: Rewarded Ad Closed");
        if (!self) return;
        // Only one wait for a reward runs at a time, so a single reward is not paid out by two
        // routines.
        self->StopRoutine(self->m_IWaitForReward);
        self->m_IWaitForReward = self->StartRoutine(self->WaitForReward());
        self->ReloadRewarded();
    };
    rewarded->events.rewardEarned = [self] {
        EditorDebug::Log("GoogleAds: Rewarded Ad Earned");
        if (self) self->earnedReward = true;
    };
    rewarded->Load(BuildRequest());
}

bool GoogleAds::VideoAvailable() const { return rewarded && rewarded->IsLoaded(); }

void GoogleAds::ShowRewarded(RewardType) {
    // Cleared before showing, so a reward left from an earlier video cannot count for this one.
    earnedReward = false;
    if (VideoAvailable()) rewarded->Show();
}

// Replaces a pending reload instead of adding to it, so several failures in a row lead to one new
// advert.
void GoogleAds::ReloadRewarded() {
    StopRoutine(m_ILoadRewardedAd);
    m_ILoadRewardedAd = StartRoutine(LoadRewardedWhenOnline());
}

Routine GoogleAds::LoadRewardedWhenOnline() {
    // A second between attempts even when online: an advert that fails at once (no fill, a
    // refused request) would otherwise be asked for again every frame.
    do co_await WaitRealSeconds{1};
    while (!Online());
    CreateRewarded();
}

// The reward event may come after the closed event, so the flag is looked at for ten frames, about
// a sixth of a second at 60 frames a second. If it is still unset then, the video counts as not
// rewarded and OnVideoComplete is not called.
Routine GoogleAds::WaitForReward() {
    for (int check = 0; check < 10; ++check) {
        co_await EndOfFrame{};
        if (earnedReward) {
            if (OnVideoComplete) OnVideoComplete();
            earnedReward = false;
            co_return;
        }
    }
}
