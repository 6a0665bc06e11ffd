#pragma once
// One house advert (also a more-games tile's record), the slot that rotates a slot name's
// adverts, and the opener of store pages. Advert records are shared: the manager's list, a slot
// and the renderer that shows one hold the same record, so a picture that arrives later is seen
// by all of them.
#include <memory>
#include <string>
#include <vector>

#include "engine/texture2d.h"

enum class AdvertType { Small = 0, FullScreen = 1, Inactive = 2 };

struct QZHouseAd {
    bool HD = false;
    bool active = false;
    bool defaultAd = false;
    int updateTime = 0;
    float x = 0, y = 0;
    std::string slotId;
    std::string adURL;
    std::string imageURL;
    std::shared_ptr<const Texture2D> image;

    // Opens the advertised app's store page, only once the advert has its picture.
    void AdvertPressed() const;
};
using QZHouseAdPtr = std::shared_ptr<QZHouseAd>;

class QZHouseAdSlot {
public:
    std::string Name;
    QZHouseAdPtr DefaultAdvert;

    void AddAdvert(QZHouseAdPtr ad) { adverts.push_back(std::move(ad)); }
    // The slot's adverts in turn; the turn belongs to the advert type, shared by every slot.
    QZHouseAdPtr GetNextAdvert(AdvertType adType);
    void Reverse();
    const std::vector<QZHouseAdPtr>& Adverts() const { return adverts; }

    // A new run in the same process (tests): the turns start afresh.
    static void ResetRotation();
    static int currentAdIndex[2];
    static bool isFirstAdSet[2];

private:
    std::vector<QZHouseAdPtr> adverts;
};

class QZHouseAdInterface {
public:
    // Opens "market://details?id=" + the app's identifier. An identifier that is not in package
    // form (letters, digits and "_" in dotted parts) came from a feed we cannot trust: refused.
    static void OpenHouseAdUrl(const std::string& urlLink, const std::string& fromSlotId = {});
    // The store page that lists the maker's apps (setting "store.developerPage").
    static void OpenMoreGamesPage();
    static bool IsPackageId(const std::string& text);
};
