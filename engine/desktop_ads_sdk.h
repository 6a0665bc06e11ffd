#pragma once
// The desktop's advert network: an advert server of ours (setting "ads.serverUrl"; empty means
// no adverts) answers GET <server>/<banner|interstitial|rewarded>?unit=<id>&<extras> with a PNG
// or JPEG picture. No cookie, device or user identifier is sent: the request carries the ad
// unit and the request's extras only. An interstitial or rewarded advert shows as a full-screen
// card ("AdvertCard") whose large close button ("AdvertClose") is there from its first frame;
// Escape closes it too. A rewarded advert pays out when it was open for
// "ads.rewardSeconds" (default 5) before it closed.
#include "engine/ads_sdk.h"

class DesktopAdsSdk : public AdsSdk {
public:
    void SetPartnerConsent(bool personalisedAllowed) override;
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<Advert> Create(AdKind kind, const std::string& unitId) override;

    // The address a request for this advert goes to (tests read it).
    static std::string RequestUrl(const std::string& server, AdKind kind, const std::string& unitId, const AdRequest& request);
};
