#pragma once
// The advert service: initialises the ads SDK once, then keeps one banner, one interstitial and
// one rewarded advert loaded, reloading each on its own after a show or a failure. The game
// shows the interstitial only when the child leaves a finished or failed level; the banner and
// the rewarded advert are loaded but not shown anywhere.
//
// For a children's game every request asks for non-personalised adverts ("npa" = "1") whatever
// the consent says, unless the setting "ads.childDirected" is turned off; requests carry no
// device or user identifier (the SDK request has room for the extras only).
// Ad units: settings "ads.bannerId", "ads.interstitialId", "ads.rewardedId".
#include <functional>
#include <memory>
#include <string>

#include "engine/ads_sdk.h"
#include "engine/component.h"
#include "services/plugin_interface.h"

class GoogleAds : public Component {
public:
    static bool AdsCreated;

    std::string BannerKey, VideoInterstitialKey, RewardedKey;
    RoutineHandle bannerShow;
    bool isBannerShowing = false, bannerLoaded = false;
    RoutineHandle m_ILoadRewardedAd, m_IWaitForReward;
    std::function<void()> OnVideoComplete;
    bool earnedReward = false;

    void OnCreate() override;

    void Create();
    void CreateBanner();
    void Reload() { CreateBanner(); }
    float GetBannerHeight() const;
    float GetBannerWidth() const;
    void ShowBanner(AdPosition position);
    void HideBanner();
    bool IsInterstitialReady() const;
    void ShowInterstitial();
    void LoadInterstitial();
    Routine Load(bool _destroy, float _waitTime);
    void ShowRewarded(RewardType rewardType = {});
    bool VideoAvailable() const;

    // The request every advert is loaded with, consent read at this moment.
    static AdRequest BuildRequest();
    // A new run in the same process (tests).
    static void ResetRun() { AdsCreated = false; }

    std::shared_ptr<Advert> banner, interstitial, rewarded;

private:
    void CreateInterstitial();
    void CreateRewarded();
    void SubscribeInterstitial();
    void ReloadRewarded();
    Routine ShowBannerAtEndOfFrame(AdPosition position);
    Routine LoadRewardedWhenOnline();
    Routine WaitForReward();
};
