/*
 * Keeps a list of house adverts in step with an XML feed and hands them out by slot name. A
 * refresh merges the cache into the list first, then starts a download if the stored time is old
 * enough; the download merges its answer the same way and drops the built slots. Update fetches
 * missing pictures one at a time and pauses while a feed download is under way. Two flags keep
 * these routines from overlapping. Records are shared pointers, so a picture set by a routine is
 * seen by the slots that hold the record.
 */
#include "services/house_ad_manager.h"

#include <ctime>
#include <iomanip>
#include <pugixml.hpp>
#include <sstream>

#include "engine/application.h"
#include "engine/http_client.h"
#include "engine/preference_store.h"
#include "engine/settings.h"
#include "qzutils/editor_debug.h"
#include "qzutils/io_utilities.h"
#include "services/picture_cache.h"
#include "services/plugin_interface.h"

using QZUtils::EditorDebug;
using QZUtils::IOUtilities;

namespace {
constexpr const char* kTimeKey = "TimeOfLastAdvertUpdate";
constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

std::string LocalTimeText(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, kTimeFormat);
    return out.str();
}

// False for text that does not fit the format or a date mktime cannot represent; out is meaningful
// only when the result is true.
bool ParseLocalTime(const std::string& text, std::time_t& out) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, kTimeFormat);
    if (in.fail()) return false;
    // The text carries no daylight-saving mark. With -1 mktime works it out for that date; the
    // zero left by the initialiser would mean standard time and shift summer times.
    local.tm_isdst = -1;
    out = std::mktime(&local);
    return out != -1;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Tests for well-formed XML alone, so a document without adverts passes too. On failure why
// receives the parser's description for the log.
bool IsFeed(const std::string& xml, std::string& why) {
    pugi::xml_document doc;
    auto result = doc.load_string(xml.c_str());
    if (!result) {
        why = result.description();
        return false;
    }
    return true;
}

std::string ReadText(const std::string& path) {
    std::string text;
    if (IOUtilities::DoesFileExist(path)) IOUtilities::GetDataAtPath(path, text);
    return text;
}
}  // namespace

std::string QZHouseAdManager::FeedUrl() { return PluginInterface::GetKey("HouseAds/AndroidLink") + "/true"; }

void QZHouseAdManager::OnCreate() {
    GetXMLFromServer(false);
    StartRoutine(RefreshWhileRunning());
}

Routine QZHouseAdManager::RefreshWhileRunning() {
    static const std::string feedKey = "HouseAds/AndroidLink";
    while (true) {
        // The wait comes first because OnCreate has just made a refresh of its own.
        co_await WaitRealSeconds{60};
        // With no feed address nothing can be fetched and the cache cannot change: no work (and
        // no allocation) once a minute.
        if (PluginInterface::GetKey(feedKey).empty()) continue;
        GetXMLFromServer(false);
    }
}

void QZHouseAdManager::GetXMLFromServer(bool force) {
    // The cache must be loaded before UpdateDue is asked: dropping a damaged cache also deletes
    // the stored time, which makes the refresh due within this same call.
    LoadCache();
    if (force || (UpdateDue() && !PluginInterface::GetKey("HouseAds/AndroidLink").empty())) StartRoutine(DownloadXmlFromServer());
}

// A missing or unreadable time counts as due. Otherwise the limit is 60 * 60.0 = 3600 seconds: a
// feed stored 3599 seconds ago is kept, one stored 3600 seconds ago is fetched again.
bool QZHouseAdManager::UpdateDue() const {
    std::string stored = PreferenceStore::Active().GetString(kTimeKey, "");
    std::time_t last = 0;
    if (stored.empty() || !ParseLocalTime(stored, last)) return true;
    return std::difftime(std::time(nullptr), last) >= MINUTES_BEFORE_XML_REFRESH * 60.0;
}

void QZHouseAdManager::LoadCache() {
    if (cachePath.empty()) cachePath = PictureCache::Folder();
    xmlCacheFilePath = cachePath + "advertCache.xml";
    std::string cached = ReadText(xmlCacheFilePath);
    if (!cached.empty()) {
        std::string why;
        if (IsFeed(cached, why)) {
            m_XmlSrc = cached;
        } else {
            // A damaged cache is worth nothing: drop it and fetch the feed again.
            EditorDebug::LogError("QZHouseAdManager: the cached feed is damaged ({0}); it is discarded", why);
            IOUtilities::DeleteDataAtPath(xmlCacheFilePath);
            PreferenceStore::Active().DeleteKey(kTimeKey);
        }
    }
    // A feed already in memory still counts when the file is missing or was just dropped.
    if (m_XmlSrc.empty()) {
        EditorDebug::Log("QZHouseAdManager: XML Cache Not Found");
        return;
    }
    EditorDebug::Log("XML = \n" + m_XmlSrc);
    ParseXmlFile(m_XmlSrc);
    AdvertDataUpdated();
    // The callback may run after this manager is gone, so it holds a Ref and tests it before use.
    Ref<QZHouseAdManager> self = *this;
    for (auto& ad : m_AdvertList)
        if (!ad->image)  // those that have one were shown from this cache already
            PictureCache::LoadInto(ad, "QZHouseAdManager.GetLocalImage() - Error loading image: ", [self](const std::string& slotId) {
                if (self) self->AdvertImageDownloaded(slotId);
            });
}

Routine QZHouseAdManager::DownloadXmlFromServer() {
    // The minute check can start this routine again while an earlier one is still waiting; the
    // flag makes the later one end at once. The same flag holds back picture downloads in Update.
    if (m_IsDownloadingNewXML) co_return;
    m_IsDownloadingNewXML = true;
    co_await WaitRealSeconds{2};
    std::string link = PluginInterface::GetKey("HouseAds/AndroidLink");
    EditorDebug::Log("HouseAdUrls.GetUrlForCurrentPlatform() = " + MaskSecretsInUrl(link));
    co_await DownloadXML(link + "/true");
    EditorDebug::Log("XML = " + m_XmlSrc);
    // A failed download leaves m_XmlSrc as it was, so the earlier feed is merged again and the
    // error is logged only when there is no feed at all.
    if (!m_XmlSrc.empty()) ParseXmlFile(m_XmlSrc);
    else EditorDebug::LogError("Advert XML source was empty! From link: " + MaskSecretsInUrl(link) + "/true");
    // Built slots may hold records that the merge has replaced. Clearing them makes the next
    // request for a slot build it from the current list.
    m_AdSlots.clear();
    m_IsDownloadingNewXML = false;
    // Reached after a failed download as well, so it signals the end of the attempt and not the
    // arrival of new adverts.
    if (OnAdsFetched) OnAdsFetched();
}

// The failure paths leave m_XmlSrc and the stored time untouched, so a refresh that was due stays
// due and the next minute's check tries again. The address is taken by value because the coroutine
// needs its own copy across the wait.
Routine QZHouseAdManager::DownloadXML(std::string url) {
    // With no address in the key table, the caller's link is just "/true".
    if (url.empty() || url == "/true") {
        EditorDebug::LogError("QZHouseAdManager: Xml download string was empty");
        co_return;
    }
    auto request = HttpRequest::Get(url);
    request->timeoutSeconds = Settings::GetDouble("services.timeoutSeconds", 20);
    HttpClient::Send(request);
    WaitUntil done{[request] { return request->isDone(); }};
    co_await std::move(done);
    const HttpResponse& r = request->response();
    std::string shown = MaskSecretsInUrl(url);
    if (!r.ok()) {
        EditorDebug::LogError("Xml Download Error(" + shown + "): " + (r.error.empty() ? "HTTP " + std::to_string(r.code) : r.error));
        co_return;
    }
    auto ascii = IOUtilities::Encode(r.body, QZUtils::TextEncoding::ASCII);
    std::string text(ascii.begin(), ascii.end());
    // Only a feed that parses replaces the one we have; anything else would poison the cache.
    std::string why;
    if (!IsFeed(text, why)) {
        EditorDebug::LogError("Xml Download Error(" + shown + "): the answer is not XML (" + why + ")");
        co_return;
    }
    m_XmlSrc = text;
    PreferenceStore::Active().SetString(kTimeKey, LocalTimeText(std::time(nullptr)));
    PreferenceStore::Active().Save();
    EditorDebug::Log("QZHouseAdManager xml = " + text);
    PreferenceStore::Active().SetString("HOUSEADXML", text);
    if (cachePath.empty()) cachePath = PictureCache::Folder();
    PictureCache::StoreFeed(cachePath + "advertCache.xml", text);
    AdvertDataUpdated();
}

// Merges the "ad" elements, at whatever depth, into the list. A missing attribute leaves the
// record's default, and text that does not parse leaves the list untouched. Note the two spellings
// of a flag: "hd" is on for "true", "active" is on for "1".
void QZHouseAdManager::ParseXmlFile(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return;
    for (const pugi::xpath_node& found : doc.select_nodes("//ad")) {
        pugi::xml_node node = found.node();
        auto ad = std::make_shared<QZHouseAd>();
        if (auto a = node.attribute("updatetime"); a && *a.value()) ad->updateTime = a.as_int();
        if (auto a = node.attribute("slotid")) ad->slotId = a.value();
        if (auto a = node.attribute("adurl")) ad->adURL = a.value();
        if (auto a = node.attribute("imgurl")) ad->imageURL = a.value();
        if (auto a = node.attribute("hd")) ad->HD = std::string(a.value()) == "true";
        if (auto a = node.attribute("x"); a && *a.value()) ad->x = a.as_float();
        if (auto a = node.attribute("y"); a && *a.value()) ad->y = a.as_float();
        if (auto a = node.attribute("active")) ad->active = std::string(a.value()) == "1";
        bool listed = false;
        for (auto& existing : m_AdvertList) {
            if (existing->slotId != ad->slotId) continue;
            listed = true;
            // An equal update time keeps the old record, which may already have its picture. A
            // different one, higher or lower, puts in the new record without a picture, and Update
            // then fetches it if the advert is active. With 5 in the list, a feed saying 5 changes
            // nothing and one saying 6 replaces the record.
            if (existing->updateTime != ad->updateTime) existing = ad;
            break;
        }
        if (!listed) m_AdvertList.push_back(ad);
    }
}

// Starts at most one picture download per call, for the first active advert in the list that lacks
// a picture.
void QZHouseAdManager::Update() {
    if (m_IsDownloadingNewXML || m_IsDownloadingImage) return;
    for (auto& ad : m_AdvertList)
        if (ad->active && !ad->image) {
            StartRoutine(DownloadImageForAdvert(ad));
            return;
        }
}

Routine QZHouseAdManager::DownloadImageForAdvert(QZHouseAdPtr advert) {
    if (m_IsDownloadingImage || !advert->active || advert->image) co_return;
    m_IsDownloadingImage = true;
    std::string savePath = PictureCache::PicturePath(advert->slotId, advert->updateTime);
    // The picture cache is tried first; the network is asked only when it yields no picture.
    auto answer = PictureCache::LoadAnswer(savePath, "QZHouseAdManager.GetLocalImage() - Error loading image: ");
    WaitUntil cached{[answer] { return answer->done; }};
    co_await std::move(cached);
    if (!answer->picture) {
        answer = PictureCache::DownloadAnswer(advert->imageURL, savePath);
        WaitUntil downloaded{[answer] { return answer->done; }};
        co_await std::move(downloaded);
        if (!answer->picture) EditorDebug::LogError("Image Download error: " + answer->error);
    }
    if (answer->picture) {
        advert->image = answer->picture;
        AdvertImageDownloaded(advert->slotId);
    } else {
        // A failed picture is asked for again, but not every frame: a broken server would be flooded.
        co_await WaitRealSeconds{static_cast<float>(Settings::GetDouble("services.pictureRetrySeconds", 5))};
    }
    // Cleared after the retry pause, so Update starts no other picture download during those
    // seconds (5 by default).
    m_IsDownloadingImage = false;
}

// A built slot is reused by exact name, while adverts join it by substring: "menu" takes "menu_1"
// and "menu_2". Fallback adverts are left out unless the requested name itself contains
// "fallback"; that test ignores case, the substring match does not.
std::shared_ptr<QZHouseAdSlot> QZHouseAdManager::GetAdsWithSlotID(const std::string& slot) {
    for (auto& built : m_AdSlots)
        if (built->Name == slot) return built;
    auto made = std::make_shared<QZHouseAdSlot>();
    made->Name = slot;
    bool wantsFallback = Contains(Lower(slot), "fallback");
    for (auto& ad : m_AdvertList) {
        if (!Contains(ad->slotId, slot)) continue;
        if (!wantsFallback && Contains(Lower(ad->slotId), "fallback")) continue;
        if (ad->defaultAd) made->DefaultAdvert = ad;
        else made->AddAdvert(ad);
    }
    // The matching advert listed last now stands first: a, b, c becomes c, b, a before the
    // rotation begins.
    made->Reverse();
    m_AdSlots.push_back(made);
    return made;
}

QZHouseAdPtr QZHouseAdManager::GetAdFromSlot(const std::string& slot, AdvertType adType) {
    return GetAdsWithSlotID(slot)->GetNextAdvert(adType);
}

// The first advert whose slot id contains the name decides the result. If it has no picture and
// allowNullImage is false, the answer is null, even when a later match has one. The rotation
// counters are not touched.
QZHouseAdPtr QZHouseAdManager::GetAdvertAtSlot(const std::string& slot, bool allowNullImage) {
    if (m_AdvertList.empty()) return nullptr;
    for (auto& ad : m_AdvertList) {
        if (!Contains(ad->slotId, slot)) continue;
        if (!ad->image && !allowNullImage) {
            EditorDebug::Log("QZHouseAdManager: QZHouseAd slot found for id '" + slot + "' but no image has downloaded yet.");
            return nullptr;
        }
        return ad;
    }
    EditorDebug::Log("QZHouseManager: Failed to find a matching QZHouseAd slot for Id '" + slot + "'.");
    return nullptr;
}

void QZHouseAdManager::AdvertDataUpdated() {
    if (advertDataUpdated.Count() > 0) advertDataUpdated.Invoke();
}

void QZHouseAdManager::AdvertImageDownloaded(const std::string& slotId) {
    if (advertImageDownloaded.Count() > 0) advertImageDownloaded.Invoke(slotId);
}
