/*
 * Fetches advert pictures over HTTP, decodes them in the background and shows each one once on a
 * card built from ordinary scene objects. Load sends the request, Answered passes the body to the
 * decoder, and the decoded picture waits in the advert until Show moves it to a card. Closing the
 * card reports the time it was open back to the advert, which then sends the reward and closed
 * events. Callbacks and the card hold the advert weakly, so each step first checks that it still
 * exists.
 */
#include "engine/desktop_ads_sdk.h"

#include "engine/background_task.h"
#include "engine/component.h"
#include "engine/http_client.h"
#include "engine/image_codec.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/scene_object.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {
// Advert pictures are screen-sized at most.
constexpr int kMaxAdvertSide = 2048;

const char* KindPath(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enum, which takes a cast to make.
    return "interstitial";
}

class DesktopAdvert;

// The full-screen card: blocks every touch below it and closes by its button or the back key.
class AdvertCard : public Component {
public:
    // Weak, so an open card does not keep its advert alive. If the owner drops the advert first,
    // closing only destroys the card and no event is sent.
    std::weak_ptr<DesktopAdvert> advert;
    int64_t openedAt = 0;
    void Update() override;
    void CloseCard();
};

class DesktopAdvert : public Advert, public std::enable_shared_from_this<DesktopAdvert> {
public:
    using Advert::Advert;

    void Load(const AdRequest& request) override {
        std::string server = Settings::GetString("ads.serverUrl");
        if (server.empty()) {
            // No advert network at all: the advert never loads, and nothing retries in a loop.
            static bool told = false;
            if (!told) Log::Info("DesktopAdsSdk: no advert server is set (\"ads.serverUrl\"): no adverts");
            told = true;
            return;
        }
        // Answered clears inFlight before anything else, so a load that failed can be tried again
        // from the failedToLoad handler.
        if (inFlight) return;  // one load at a time; the running one answers
        auto http = HttpRequest::Get(DesktopAdsSdk::RequestUrl(server, kind, unitId, request));
        // An advert request stays out of the cookie cache: nothing can follow the child around.
        http->SetRequestHeader("Cookie", "");
        http->timeoutSeconds = Settings::GetDouble("ads.timeoutSeconds", 10);
        inFlight = http;
        std::weak_ptr<DesktopAdvert> self = weak_from_this();
        // The callback holds the advert weakly: one released during the request is not kept alive
        // for it, and the answer is dropped.
        HttpClient::Send(http, [self](HttpRequest& done) {
            if (auto ad = self.lock()) ad->Answered(done.response());
        });
    }

    // False again as soon as the picture is shown, because OpenCard gives it away; another Show
    // needs another Load.
    bool IsLoaded() const override { return picture != nullptr && !destroyed; }

    void Show() override {
        if (kind == AdKind::Banner) {
            bannerShowing = IsLoaded();
            return;
        }
        // A new picture may load while the card is still up. Show then fails and keeps that
        // picture for a call after the card has closed.
        if (!IsLoaded() || card) {
            if (events.failedToShow) events.failedToShow();
            return;
        }
        OpenCard();
        if (events.opened) events.opened();
    }

    void Hide() override { bannerShowing = false; }
    float HeightInPixels() const override { return picture ? static_cast<float>(picture->height) : 0; }
    float WidthInPixels() const override { return picture ? static_cast<float>(picture->width) : 0; }
    // The flag is set first because a decode already running cannot be called back: its result is
    // thrown away when it finds the flag. The card is destroyed directly and not through
    // CloseCard, so neither the reward nor the closed event follows.
    void Destroy() override {
        destroyed = true;
        if (inFlight) HttpClient::Abort(inFlight);
        inFlight.reset();
        if (card) ::Destroy(*card);
        Advert::Destroy();
    }

    void CardClosed(int64_t openMicros) {
        // Cleared here because the card's object lives until the end of the frame. A handler below
        // may call Show at once, and a card still set would refuse it.
        card = {};
        // The limit itself counts: with the default of 5 seconds, a card open for 5,000,000
        // microseconds pays and one closed a microsecond earlier does not. The reward goes out
        // before the closed event, so a closed handler already knows whether it was earned.
        bool paid =
            kind == AdKind::Rewarded && openMicros >= Time::ToMicros(static_cast<float>(Settings::GetDouble("ads.rewardSeconds", 5)));
        if (paid && events.rewardEarned) events.rewardEarned();
        if (events.closed) events.closed();
    }

private:
    void Fail(const std::string& message) {
        // A failed load also discards a picture left from an earlier one, so IsLoaded agrees with
        // the event.
        picture.reset();
        if (events.failedToLoad) events.failedToLoad(message);
    }

    void Answered(const HttpResponse& r) {
        inFlight.reset();
        if (destroyed) return;
        if (!r.ok()) {
            // An empty error text means that the server did answer, so the status stands in for
            // it: 404 becomes "HTTP 404".
            Fail(r.error.empty() ? "HTTP " + std::to_string(r.code) : r.error);
            return;
        }
        std::weak_ptr<DesktopAdvert> self = weak_from_this();
        // The body is copied into the job, since the response is only borrowed for the length of
        // this call and decoding may outlast it.
        RunInBackground([body = r.body] { return ImageCodec::Decode(body, kMaxAdvertSide); },
                        [self](std::optional<Texture2D> image) {
                            auto ad = self.lock();
                            // Checked a second time because the advert can be dropped or destroyed
                            // while the picture is being decoded.
                            if (!ad || ad->destroyed) return;
                            if (!image) {
                                ad->Fail("the advert server's answer is not a picture");
                                return;
                            }
                            ad->picture = std::make_shared<const Texture2D>(std::move(*image));
                            if (ad->events.loaded) ad->events.loaded();
                        });
    }

    void OpenCard() {
        SceneObject& root = SceneObject::Create("AdvertCard");
        MarkPersistent(root);
        auto& canvas = root.AddComponent<Canvas>();
        canvas.sortingOrder = 30000;
        auto& rt = root.AddComponent<RectTransform>();
        rt.sizeDelta = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
        SceneObject& back = CreateUIObject("AdvertBackdrop", root, {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
        back.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.1f, 1};
        SceneObject& shown = CreateUIObject("AdvertPicture", root, {1600, 900});
        auto& raw = shown.AddComponent<RawImage>();
        raw.texture = picture;
        raw.raycastTarget = false;
        // Large and high in the corner, so a grown-up finds it at once and a child's palm does not.
        SceneObject& close = CreateUIObject("AdvertClose", root, {180, 180}, {840, 420});
        close.AddComponent<Image>().color = Color{1, 1, 1, 1};
        auto& button = close.AddComponent<Button>();
        SceneObject& cross = CreateUIObject("AdvertCloseLabel", close, {180, 180});
        auto& label = cross.AddComponent<Text>();
        label.text = "X";
        label.fontSize = 120;
        label.color = Color{0.1f, 0.1f, 0.1f, 1};
        auto& component = root.AddComponent<AdvertCard>();
        component.advert = weak_from_this();
        // Must be set before the card can close. Left at 0, it would count the clock's whole
        // reading as time open and could pay a reward at once.
        component.openedAt = Time::RealMicros();
        // The listener goes through a Ref, which reads empty once the card is gone.
        Ref<AdvertCard> handle = component;
        button.onClick.AddListener([handle] {
            if (handle) handle->CloseCard();
        });
        card = root;
        picture.reset();  // the card holds it; an advert is shown once
    }

    std::shared_ptr<HttpRequest> inFlight;
    std::shared_ptr<const Texture2D> picture;
    Ref<SceneObject> card;
    bool destroyed = false;
    bool bannerShowing = false;
};

void AdvertCard::Update() {
    if (Input::BackKeyDown()) {
        CloseCard();
        Input::TakeBackKey();
    }
}

void AdvertCard::CloseCard() {
    // The object stays until the end of the frame, so the button and the back key can both arrive
    // in one frame. Without this test the second would send the closed event, and any reward,
    // again.
    if (IsDestroyPending()) return;
    int64_t open = Time::RealMicros() - openedAt;
    auto ad = advert.lock();
    ::Destroy(sceneObject());
    if (ad) ad->CardClosed(open);
}
}  // namespace

// The choice is only logged; the requests built here are the same either way.
void DesktopAdsSdk::SetPartnerConsent(bool personalisedAllowed) {
    Log::Info("DesktopAdsSdk: partner networks told personalised adverts are {}", personalisedAllowed ? "allowed" : "not allowed");
}

void DesktopAdsSdk::Initialize(std::function<void()> onComplete) {
    // Posted, not called here, so the callback takes its turn in the main thread's queue.
    if (onComplete) MainThread::Post(std::move(onComplete));
}

std::shared_ptr<Advert> DesktopAdsSdk::Create(AdKind kind, const std::string& unitId) {
    // The advert has to be owned by a shared_ptr: Load takes weak_from_this, which would be empty
    // otherwise, and every answer would be lost.
    return std::make_shared<DesktopAdvert>(kind, unitId);
}

// Slashes at the end of the server are dropped so that the path gets exactly one. A server ending
// in "/ads//" with a rewarded unit "u1" and the extra a = "b&c" gives
// ".../ads/rewarded?unit=u1&a=b%26c"; without the escaping, "c" would read as a parameter of its
// own.
std::string DesktopAdsSdk::RequestUrl(const std::string& server, AdKind kind, const std::string& unitId, const AdRequest& request) {
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string url = base + "/" + KindPath(kind) + "?unit=" + UrlEscape(unitId);
    for (auto& [key, value] : request.extras) url += "&" + UrlEscape(key) + "=" + UrlEscape(value);
    return url;
}
