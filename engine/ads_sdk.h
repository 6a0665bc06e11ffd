#pragma once
// The mobile ads SDK as the game sees it: initialise once, then banner, interstitial and rewarded
// adverts, each loaded with a request and reporting its events. Every event reaches the game on
// the main thread. The desktop (DesktopAdsSdk) fetches pictures from an advert server of ours;
// tests install FakeAdsSdk and drive the events by hand.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class AdKind { Banner, Interstitial, Rewarded };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// One advert request: the extras ("npa" = "1" asks for non-personalised adverts) and nothing else,
// so no device or user identifier can travel with it.
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// One advert of the network. The game subscribes to its events, loads it with a request and
// shows it once loaded.
class Advert {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void()> opened;  // shown (rewarded: "opening")
        std::function<void()> failedToShow;
        std::function<void()> closed;
        std::function<void()> leavingApplication;
        std::function<void()> rewardEarned;
    };

    Advert(AdKind kind, std::string unitId) : kind(kind), unitId(std::move(unitId)) {}
    virtual ~Advert() = default;

    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Banners only: hidden until shown, placed at a position.
    virtual void Hide() {}
    virtual void SetPosition(AdPosition) {}
    virtual float HeightInPixels() const { return 0; }
    virtual float WidthInPixels() const { return 0; }
    // No event of a destroyed advert reaches the game any more.
    virtual void Destroy() { events = {}; }

    const AdKind kind;
    const std::string unitId;
    Events events;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    // Partner networks are told whether personalised adverts are allowed before initialising.
    virtual void SetPartnerConsent(bool personalisedAllowed) = 0;
    // Calls onComplete on the main thread once the SDK is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<Advert> Create(AdKind kind, const std::string& unitId) = 0;

    // The SDK the game uses; without one installed, a null SDK that never fills.
    static AdsSdk& Active();
    static void SetActive(AdsSdk* sdk);
};

// Records every call, for tests; adverts load only when the test says so.
class FakeAdsSdk : public AdsSdk {
public:
    class FakeAdvert : public Advert {
    public:
        using Advert::Advert;
        void Load(const AdRequest& request) override { loads.push_back(request); }
        bool IsLoaded() const override { return loaded && !destroyed; }
        void Show() override;
        void Hide() override { showing = false; }
        void SetPosition(AdPosition p) override { position = p; }
        void Destroy() override {
            destroyed = true;
            Advert::Destroy();
        }

        // Test side: what the network would report.
        void FinishLoad();
        void FailLoad(const std::string& message);
        void Close();
        void EarnReward();

        std::vector<AdRequest> loads;
        int shows = 0;
        bool loaded = false, showing = false, destroyed = false;
        AdPosition position = AdPosition::Bottom;
    };

    void SetPartnerConsent(bool personalisedAllowed) override { partnerConsent.push_back(personalisedAllowed); }
    void Initialize(std::function<void()> onComplete) override {
        ++initializeCalls;
        pendingInit = std::move(onComplete);
    }
    std::shared_ptr<Advert> Create(AdKind kind, const std::string& unitId) override;

    // Test side: the SDK reports that it is ready.
    void CompleteInitialize();
    // The live (not destroyed) adverts of a kind, oldest first.
    std::vector<FakeAdvert*> Live(AdKind kind) const;
    FakeAdvert* Latest(AdKind kind) const;
    // Every request any advert was loaded with, oldest first.
    std::vector<AdRequest> AllRequests() const;

    int initializeCalls = 0;
    std::vector<bool> partnerConsent;
    std::vector<std::shared_ptr<FakeAdvert>> created;

private:
    std::function<void()> pendingInit;
};
