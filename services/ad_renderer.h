#pragma once
// Shows the house advert of one slot on a surface (the first RawImage among its children) and
// opens the advertised app's store page when tapped; with no usable advert, the slot's default
// store page. An advert for this very app is never shown: the slot's "FallBack" is tried.
#include <string>

#include "engine/component.h"
#include "services/house_ad.h"

class QZAdRenderer : public Component {
public:
    std::string defaultLocationAndroid, defaultLocationAmazon, defaultLocationWP8, defaultLocationW8, defaultLocationWeb,
        defaultLocationIos;
    std::string slotName;
    QZHouseAdPtr advert;
    AdvertType advertType = AdvertType::Inactive;

    void OnEnable() override;
    void Update() override;
    void SetAdvert(QZHouseAdPtr ad);
    void Close();
    void Click();
};
