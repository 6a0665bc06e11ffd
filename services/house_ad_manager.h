#pragma once
// The house adverts: an XML feed of the maker's other apps (key table "HouseAds/AndroidLink"
// followed by "/true"), cached with its pictures in the data folder's "HouseAds/", refreshed at
// most once an hour, handed out by slot name in rotation. The manager starts a refresh when it
// is made and looks again every minute, so the hourly refresh happens while the game runs.
// A feed answer that is not XML is never cached, and a cache file that no longer parses is
// discarded so the feed is fetched again.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "qzutils/event.h"
#include "services/house_ad.h"

using EventAdData = QZUtils::Event<>;
using EventAdImage = QZUtils::Event<std::string>;

class QZHouseAdManager : public Component {
public:
    static constexpr int MINUTES_BEFORE_XML_REFRESH = 60;

    std::function<void()> OnAdsFetched;
    EventAdData advertDataUpdated;
    EventAdImage advertImageDownloaded;

    std::vector<QZHouseAdPtr> m_AdvertList;
    std::string m_XmlSrc;
    bool m_IsDownloadingNewXML = false, m_IsDownloadingImage = false;
    std::string cachePath;
    std::vector<std::shared_ptr<QZHouseAdSlot>> m_AdSlots;
    std::string xmlCacheFilePath;

    void GetXMLFromServer(bool force);
    QZHouseAdPtr GetAdFromSlot(const std::string& slot, AdvertType adType);
    QZHouseAdPtr GetAdvertAtSlot(const std::string& slot, bool allowNullImage = false);
    virtual void AdvertDataUpdated();
    virtual void AdvertImageDownloaded(const std::string& slotId);

    // The feed's address as the download uses it.
    static std::string FeedUrl();
    // The list merge of one parse: one advert per slot id, a new update time replacing the old.
    void ParseXmlFile(const std::string& xml);

    void OnCreate() override;
    void Update() override;

private:
    void LoadCache();
    bool UpdateDue() const;
    std::shared_ptr<QZHouseAdSlot> GetAdsWithSlotID(const std::string& slot);
    Routine DownloadXmlFromServer();
    Routine DownloadXML(std::string url);
    Routine DownloadImageForAdvert(QZHouseAdPtr advert);
    Routine RefreshWhileRunning();
};
