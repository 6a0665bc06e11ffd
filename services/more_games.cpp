/*
 * Builds a page of tiles from a JSON feed and fills in their pictures as they arrive. OnCreate
 * tries the cache; a poll, run once a second, then asks the network for the feed if there is none,
 * and afterwards for missing pictures until the adverts have them. The cache path and the download
 * path both end in SetUp, which makes the records and tiles a single time. A tile shares its
 * record with the manager, so the manager sets the picture on the record and the tile's own Update
 * shows it.
 */
#include "services/more_games.h"

#include "engine/application.h"
#include "engine/http_client.h"
#include "engine/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "qzutils/editor_debug.h"
#include "qzutils/io_utilities.h"
#include "qzutils/json_helper.h"
#include "services/picture_cache.h"
#include "services/plugin_interface.h"

using QZUtils::EditorDebug;
using QZUtils::IOUtilities;

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// A feed worth keeping: a JSON object with a "slots" list.
bool IsFeed(const std::string& text) {
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which must be tested before the object is looked into.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    return !doc.is_discarded() && doc.is_object() && doc.contains("slots") && doc["slots"].is_array();
}

Button* ButtonIn(SceneObject* obj) { return obj ? obj->GetComponentInChildren<Button>(true) : nullptr; }
}  // namespace

// An empty setting stays empty, and the poll relies on that to skip the request.
std::string MoreGamesManager::FeedUrl() {
    std::string url = Settings::GetString("moreGames.feedUrl");
    // An address given without its scheme is fetched over HTTPS.
    if (!url.empty() && url.find("://") == std::string::npos) url = "https://" + url;
    return url;
}

void MoreGamesManager::OnCreate() {
    // Must be set before the cache is loaded: SetUp compares the records with it to leave this app
    // out, and SetUp does its work only once.
    packageName = PluginInterface::GetPackageName();
    // The cached page is there at once, online or not; the poll only asks the network.
    GetMoreGames(false);
    StartRoutine(PeriodicallyTryGettingJSON());
}

void MoreGamesManager::Start() {
    // The button may outlive this manager, so the listener holds a Ref and tests it before the
    // call.
    Ref<MoreGamesManager> self = *this;
    if (Button* back = ButtonIn(Back.get()))
        back->onClick.AddListener([self] {
            if (self) self->BackButtonOnClick();
        });
}

void MoreGamesManager::Update() {
    // all_of is true for an empty range, so without this return gotImages would be set before
    // there are adverts, and the poll would stop asking for the feed.
    if (adverts.empty()) return;
    gotImages = std::all_of(adverts.begin(), adverts.end(), [](const QZHouseAdPtr& ad) { return ad->image != nullptr; });
}

Routine MoreGamesManager::PeriodicallyTryGettingJSON() {
    bool first = true;
    while (true) {
        if (first) {
            EditorDebug::Log(std::string("MGManager: gotAds = ") + TrueFalse(downloadedJson));
            EditorDebug::Log(std::string("MGManager: gotImages = ") + TrueFalse(gotImages));
            first = false;
        }
        // With a feed in hand the poll turns to pictures and ends once gotImages is set by Update.
        // A picture that failed is asked for again on a later pass, since its advert still has
        // none.
        if (downloadedJson) {
            if (gotImages) co_return;
            for (auto& ad : adverts)
                if (!ad->image && !isDownloadingImg) StartRoutine(DownloadImageForAdvert(ad));
        } else if (!gotImages && Application::internetReachability() != NetworkReachability::NotReachable && !settingUp) {
            // A build without a feed address has no page to fetch.
            if (!FeedUrl().empty()) GetMoreGames(true);
        }
        co_await WaitRealSeconds{1};
    }
}

// The cache is loaded before the download starts because DownloadFromServer gives up when
// cacheExists is set; even a forced call stays off the network once a feed is loaded.
void MoreGamesManager::GetMoreGames(bool force) {
    LoadFromCache();
    if (force) StartRoutine(DownloadFromServer());
}

void MoreGamesManager::LoadFromCache() {
    if (cachePath.empty()) cachePath = PictureCache::Folder();
    jsonCacheFilePath = cachePath + "moreGames.json";
    if (IOUtilities::DoesFileExist(jsonCacheFilePath)) {
        std::string cached;
        IOUtilities::GetDataAtPath(jsonCacheFilePath, cached);
        // A damaged file leaves adString as it was. If that is empty, downloadedJson stays false
        // and the poll goes on to ask the network.
        if (IsFeed(cached)) {
            adString = cached;
        } else {
            EditorDebug::LogError("MGManager: the cached feed is damaged ({0} bytes); it is discarded", cached.size());
            IOUtilities::DeleteDataAtPath(jsonCacheFilePath);
        }
    }
    if (adString.empty()) {
        EditorDebug::Log("MGManager: JSON Cache Not Found");
        return;
    }
    downloadedJson = true;
    cacheExists = true;
    EditorDebug::Log("MGManager: CACHED BRO!");
    // SetUp fills adverts, so it has to run before the loop below asks for their cached pictures.
    SetUp();
    Ref<MoreGamesManager> self = *this;
    for (auto& ad : adverts)
        PictureCache::LoadInto(ad, "MGManager: MGManager.GetLocalImage() - Error loading image: ", [self](const std::string& slotId) {
            if (self) self->AdvertImageDownloaded(slotId);
        });
}

Routine MoreGamesManager::DownloadFromServer() {
    if (cacheExists) co_return;
    EditorDebug::Log("MGManager: YO DOWNLOAD FROM SERVER BRO!");
    // The poll runs each second while this routine first waits two. A start at second 0 is still
    // waiting when the poll starts another at second 1; the flag ends that second one here.
    if (isDownloadingNew) co_return;
    isDownloadingNew = true;
    co_await WaitRealSeconds{2};
    EditorDebug::Log(std::string("MGManager: settingUp = ") + TrueFalse(settingUp));
    if (!settingUp) {
        settingUp = true;
        co_await DownloadJSON(FeedUrl());
    }
    if (!adString.empty()) SetUp();
    else EditorDebug::LogError("MGManager: JSON Source was empty! From link: " + MaskSecretsInUrl(FeedUrl()));
    isDownloadingNew = false;
}

// Despite its name, the parameter holds the feed's address. Only an answer that passes IsFeed sets
// downloadedJson and adString and is stored for later launches; the other paths leave them
// unchanged.
Routine MoreGamesManager::DownloadJSON(std::string fileName) {
    if (fileName.empty()) {
        EditorDebug::LogError("MGManager: Json download string was empty");
        co_return;
    }
    auto request = HttpRequest::Get(fileName);
    request->timeoutSeconds = Settings::GetDouble("services.timeoutSeconds", 20);
    HttpClient::Send(request);
    WaitUntil done{[request] { return request->isDone(); }};
    co_await std::move(done);
    const HttpResponse& r = request->response();
    if (!r.ok()) co_return;
    if (!IsFeed(r.body)) {
        EditorDebug::LogError("MGManager: the feed from " + MaskSecretsInUrl(fileName) + " is not a JSON list of games; it is not kept");
        co_return;
    }
    downloadedJson = true;
    adString = r.body;
    EditorDebug::Log("JSON = " + adString);
    if (cachePath.empty()) cachePath = PictureCache::Folder();
    PictureCache::StoreFeed(cachePath + "moreGames.json", adString);
}

// Turns adString into records and tiles. Both the cache and the download call it, and tilesMade
// keeps a repeated call from adding the same adverts and tiles again.
void MoreGamesManager::SetUp() {
    if (tilesMade) return;  // the tiles are made once
    tilesMade = true;
    EditorDebug::Log("AD STRING: - : " + adString);
    m_AdList = QZUtils::MGJsonHelper<MGHouseAd>::FromJson(adString);
    // Counted before this app's own record is removed, so it can be larger than the number of
    // tiles.
    numberOfGames = static_cast<int>(m_AdList.size());
    for (auto& record : m_AdList)
        if (record.adurl != packageName) tempAdList.push_back(record);
    for (size_t i = 0; i < tempAdList.size(); ++i) {
        // The limit applies after this app is left out: with AmountToShow at 3, indexes 0, 1 and 2
        // get a record and a tile, and the rest get neither.
        if (showLimited && static_cast<int>(i) >= AmountToShow) continue;
        const MGHouseAd& r = tempAdList[i];
        auto ad = std::make_shared<QZHouseAd>();
        ad->HD = r.hd;
        ad->active = r.active;
        ad->defaultAd = r.defaultad;
        ad->updateTime = r.updatetime;
        ad->x = r.x;
        ad->y = r.y;
        ad->slotId = r.slotid;
        ad->adURL = r.adurl;
        ad->imageURL = r.imgurl;
        // Added before the template check, so an advert without a tile still has its picture
        // fetched.
        adverts.push_back(ad);
        // The first game shown uses the "New" template, the others the plain one.
        const Prefab& tile = i == 0 ? houseAdTemplateNew : houseAdTemplate;
        if (!tile || !adParent) continue;
        SceneObject& made = Instantiate(tile, &adParent->transform);
        made.transform.localScale = Vector3::One();
        houseAd = made;
        if (auto* renderer = made.GetComponentInChildren<MoreGamesRenderer>(true)) renderer->SetAdvert(ad);
    }
    // A shortened list gets one extra tile, made after the games, that leads to the full page.
    if (showLimited && MoreGamesAd && adParent) {
        SceneObject& more = Instantiate(MoreGamesAd, &adParent->transform);
        Ref<MoreGamesManager> self = *this;
        if (Button* b = ButtonIn(&more))
            b->onClick.AddListener([self] {
                if (self) self->OpenMoreGames();
            });
    }
}

void MoreGamesManager::OpenMoreGames() {
    EditorDebug::Log("OpeningMoreGames");
    // Calling an empty std::function throws, so the tile does nothing until a target has been set.
    if (openFullPage) openFullPage();
}

Routine MoreGamesManager::DownloadImageForAdvert(QZHouseAdPtr advert) {
    // Repeats the poll's checks when the routine actually runs, so one picture is handled at a
    // time; inactive adverts and those that already have a picture are passed over.
    if (isDownloadingImg || !advert->active || advert->image) co_return;
    isDownloadingImg = true;
    std::string savePath = PictureCache::PicturePath(advert->slotId, advert->updateTime);
    auto answer = PictureCache::LoadAnswer(savePath, "MGManager: MGManager.GetLocalImage() - Error loading image: ");
    WaitUntil cached{[answer] { return answer->done; }};
    co_await std::move(cached);
    if (answer->picture) {
        advert->image = answer->picture;
    } else {
        EditorDebug::Log("MGManager: Download Images = " + advert->adURL);
        co_await DownloadImageToAd(advert, savePath);
    }
    // Cleared after success and failure alike; otherwise one failed picture would block the ones
    // after it.
    isDownloadingImg = false;
}

// The record is held by value, so it stays alive across the wait even if the manager's list lets
// go of it.
Routine MoreGamesManager::DownloadImageToAd(QZHouseAdPtr advert, std::string savePath) {
    auto answer = PictureCache::DownloadAnswer(advert->imageURL, savePath);
    WaitUntil downloaded{[answer] { return answer->done; }};
    co_await std::move(downloaded);
    if (answer->picture) {
        advert->image = answer->picture;
        AdvertImageDownloaded(advert->slotId);
        co_return;
    }
    EditorDebug::Log("MGManager: imgDownloadAttempts = " + std::to_string(imgDownloadAttempts));
    // The count is shared by the adverts and limits logging, not retries: failures 1 to 10 pass
    // without an error, the 11th logs one and sets the count back to 0.
    if (++imgDownloadAttempts > 10) {
        EditorDebug::LogError("MGManager: Image Download Error: " + answer->error);
        imgDownloadAttempts = 0;
    }
}

void MoreGamesManager::AdvertImageDownloaded(const std::string& slotId) {
    if (advertImageDownloaded.Count() > 0) advertImageDownloaded.Invoke(slotId);
}

// ---------------------------------------------------------------------------------------------

void MoreGamesRenderer::SetAdvert(QZHouseAdPtr ad) {
    // The picture may still be missing here; Start or Update takes it from the shared record
    // later. A null advert leaves slotName as it was.
    advert = std::move(ad);
    if (advert) slotName = advert->slotId;
}

void MoreGamesRenderer::Start() {
    Ref<MoreGamesRenderer> self = *this;
    if (Button* b = GetComponentInChildren<Button>(true))
        b->onClick.AddListener([self] {
            if (self) self->Click();
        });
    // Shows a picture that is already there, such as one from the cache, without waiting for the
    // first Update.
    if (RawImage* raw = GetComponentInChildren<RawImage>(true); raw && advert && advert->image) raw->texture = advert->image;
}

void MoreGamesRenderer::Update() {
    RawImage* raw = GetComponentInChildren<RawImage>(true);
    // The texture is set only while the image has none, so once a picture is shown this assignment
    // is not repeated.
    if (raw && !raw->texture && advert && advert->image) raw->texture = advert->image;
}

void MoreGamesRenderer::Click() {
    EditorDebug::Log("MORE GAMES CLICKED");
    // A tap on a tile without its picture does nothing further, because AdvertPressed tests for
    // the picture itself.
    if (advert) advert->AdvertPressed();
}
