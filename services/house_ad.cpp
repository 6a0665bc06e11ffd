/*
 * Picks a slot's next advert and turns an advert's app identifier into a store address. The turn
 * counters are static and indexed by advert type, so slots asked for the same type advance one
 * counter. A tap passes through the identifier check before the platform is asked to open the
 * store.
 */
#include "services/house_ad.h"

#include <algorithm>
#include <regex>

#include "engine/application.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "qzutils/editor_debug.h"

using QZUtils::EditorDebug;

int QZHouseAdSlot::currentAdIndex[2] = {0, 0};
bool QZHouseAdSlot::isFirstAdSet[2] = {false, false};

void QZHouseAd::AdvertPressed() const {
    if (image) QZHouseAdInterface::OpenHouseAdUrl(adURL, slotId);
}

QZHouseAdPtr QZHouseAdSlot::GetNextAdvert(AdvertType adType) {
    // Inactive has the value 2 and would index past the two-element counters.
    if (adType != AdvertType::Small && adType != AdvertType::FullScreen) return nullptr;
    int t = static_cast<int>(adType);
    if (!isFirstAdSet[t]) {
        isFirstAdSet[t] = true;
        currentAdIndex[t] = adverts.empty() ? 0 : Random::Range(0, static_cast<int>(adverts.size()));
    }
    if (adverts.empty()) {
        EditorDebug::LogError("QZHouseAdSlot: Advert list was empty");
        return nullptr;
    }
    // The counter may come from a longer slot or have run off the end. With 3 adverts, index 2 is
    // returned and the counter becomes 3, so the next call starts at 0.
    if (currentAdIndex[t] >= static_cast<int>(adverts.size()) || currentAdIndex[t] < 0) currentAdIndex[t] = 0;
    return adverts[static_cast<size_t>(currentAdIndex[t]++)];
}

void QZHouseAdSlot::Reverse() { std::reverse(adverts.begin(), adverts.end()); }

void QZHouseAdSlot::ResetRotation() {
    currentAdIndex[0] = currentAdIndex[1] = 0;
    isFirstAdSet[0] = isFirstAdSet[1] = false;
}

bool QZHouseAdInterface::IsPackageId(const std::string& text) {
    static const std::regex packageId("[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)+");
    // The whole text must match and needs a dot: "a.b" passes, "a" and "a..b" do not.
    return text.size() <= 255 && std::regex_match(text, packageId);
}

void QZHouseAdInterface::OpenHouseAdUrl(const std::string& urlLink, const std::string&) {
    if (!IsPackageId(urlLink)) {
        EditorDebug::LogError("QZHouseAdInterface: refused to open a store page for \"{0}\", which is not an app identifier", urlLink);
        return;
    }
    Application::OpenURL("market://details?id=" + urlLink);
}

void QZHouseAdInterface::OpenMoreGamesPage() {
    std::string page = Settings::GetString("store.developerPage", "market://search?q=pub:QZ");
    Application::OpenURL(page);
}
