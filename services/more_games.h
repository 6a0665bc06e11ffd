#pragma once
// The more-games page: a grid of picture tiles for the maker's other apps, from a JSON feed
// (setting "moreGames.feedUrl", over HTTPS unless the address says otherwise; empty: no page)
// downloaded once per installation and cached as
// "HouseAds/moreGames.json"; this app itself is left out; tile pictures are cached beside it and
// fetched one at a time. Tapping a tile with its picture opens that app's store page. A feed
// answer that is not JSON is never cached, and a damaged cache file is discarded and the feed
// fetched again.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "qzutils/json_record.h"
#include "services/house_ad.h"
#include "services/house_ad_manager.h"

struct MGHouseAd {
    bool hd = false;
    bool active = false;
    bool defaultad = false;
    int updatetime = 0;
    float x = 0, y = 0;
    std::string slotid, adurl, imgurl;
};
QZ_RECORD(MGHouseAd, hd, active, defaultad, updatetime, x, y, slotid, adurl, imgurl)

class MoreGamesManager : public Component {
public:
    std::string packageName;
    Prefab houseAdTemplate, houseAdTemplateNew;
    std::vector<QZHouseAdPtr> adverts;
    Ref<SceneObject> adParent;
    Ref<SceneObject> Back, UpArrow, DownArrow, scroll;
    std::vector<MGHouseAd> m_AdList, tempAdList;
    int numberOfGames = 0;
    Ref<SceneObject> houseAd;
    bool downloadedJson = false, cacheExists = false;
    std::string cachePath, jsonCacheFilePath;
    std::string adString;
    bool isDownloadingNew = false, isDownloadingImg = false;
    int imgDownloadAttempts = 0;
    bool settingUp = false, gotImages = false;
    bool showLimited = false;
    int AmountToShow = 0;
    Prefab MoreGamesAd;
    EventAdImage advertImageDownloaded;
    // What the more-games tile opens: the main menu's full page (set by the menu's scene).
    std::function<void()> openFullPage;

    void GetMoreGames(bool force);
    void OpenMoreGames();
    virtual void AdvertImageDownloaded(const std::string& slotId);
    static std::string FeedUrl();

    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    Routine PeriodicallyTryGettingJSON();
    Routine DownloadFromServer();
    Routine DownloadJSON(std::string fileName);
    Routine DownloadImageForAdvert(QZHouseAdPtr advert);
    Routine DownloadImageToAd(QZHouseAdPtr advert, std::string savePath);
    void LoadFromCache();
    void SetUp();
    void BackButtonOnClick() {}
    bool tilesMade = false;
};

// One tile: its button opens the advert's store page; its raw image shows the picture as soon
// as there is one.
class MoreGamesRenderer : public Component {
public:
    std::string slotName;
    QZHouseAdPtr advert;

    void SetAdvert(QZHouseAdPtr ad);
    void Click();
    void Start() override;
    void Update() override;
};
