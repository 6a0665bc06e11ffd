/*
 * Supplies the SDK behind AdsSdk::Active and the fake that tests drive. With nothing installed,
 * callers get a null SDK that finishes initialising at once but whose adverts never load. In the
 * fake, Initialize and Load only record; CompleteInitialize, FinishLoad and the other test calls
 * then change the state and raise the matching event.
 */
#include "engine/ads_sdk.h"

namespace {
class NullAdvert : public Advert {
public:
    using Advert::Advert;
    // Never loads and never fails: without a network there is nothing to retry.
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

class NullAdsSdk : public AdsSdk {
public:
    void SetPartnerConsent(bool) override {}
    void Initialize(std::function<void()> onComplete) override {
        // The callback runs inside this call, so start-up code waiting for it carries on without a
        // network.
        if (onComplete) onComplete();
    }
    std::shared_ptr<Advert> Create(AdKind kind, const std::string& unitId) override { return std::make_shared<NullAdvert>(kind, unitId); }
};

NullAdsSdk nullSdk;
AdsSdk* activeSdk = nullptr;

template <typename F>
void Raise(const F& handler) {
    if (handler) handler();
}
}  // namespace

AdsSdk& AdsSdk::Active() { return activeSdk ? *activeSdk : nullSdk; }
// Only the pointer is kept: the caller owns the SDK and must install another, or null for the null
// SDK, before destroying it.
void AdsSdk::SetActive(AdsSdk* sdk) { activeSdk = sdk; }

void FakeAdsSdk::FakeAdvert::Show() {
    // Counts attempts, including those refused below because nothing is loaded.
    ++shows;
    // A banner shows whether or not it has loaded, and raises no opened event.
    if (kind == AdKind::Banner) {
        showing = true;
        return;
    }
    if (!IsLoaded()) return;
    showing = true;
    loaded = false;  // an advert is shown once
    Raise(events.opened);
}

void FakeAdsSdk::FakeAdvert::FinishLoad() {
    // State changes before the event is raised, so a handler that asks IsLoaded gets the new
    // answer.
    loaded = true;
    Raise(events.loaded);
}

void FakeAdsSdk::FakeAdvert::FailLoad(const std::string& message) {
    loaded = false;
    if (events.failedToLoad) events.failedToLoad(message);
}

void FakeAdsSdk::FakeAdvert::Close() {
    showing = false;
    Raise(events.closed);
}

void FakeAdsSdk::FakeAdvert::EarnReward() { Raise(events.rewardEarned); }

std::shared_ptr<Advert> FakeAdsSdk::Create(AdKind kind, const std::string& unitId) {
    auto ad = std::make_shared<FakeAdvert>(kind, unitId);
    // The shared hold keeps the advert inspectable after the game lets go of its own.
    created.push_back(ad);
    return ad;
}

void FakeAdsSdk::CompleteInitialize() {
    // The callback is moved out before it runs, so a second call does nothing and an Initialize
    // made from inside it is not lost.
    auto done = std::move(pendingInit);
    pendingInit = {};
    Raise(done);
}

std::vector<FakeAdsSdk::FakeAdvert*> FakeAdsSdk::Live(AdKind kind) const {
    std::vector<FakeAdvert*> out;
    // The raw pointers stay valid only while created still holds the adverts.
    for (auto& ad : created)
        if (ad->kind == kind && !ad->destroyed) out.push_back(ad.get());
    return out;
}

FakeAdsSdk::FakeAdvert* FakeAdsSdk::Latest(AdKind kind) const {
    auto live = Live(kind);
    return live.empty() ? nullptr : live.back();
}

std::vector<AdRequest> FakeAdsSdk::AllRequests() const {
    std::vector<AdRequest> out;
    // Requests are grouped by advert, not merged by time: if A loads, B loads and A loads again,
    // the result is A, A, B.
    for (auto& ad : created) out.insert(out.end(), ad->loads.begin(), ad->loads.end());
    return out;
}
