/*
 * Makes the service objects in one pass and clears their per-run state in another. The adverts are
 * reached through the plugin facade, and a null answer from it skips the call.
 */
#include "services/services.h"

#include "services/consent_form.h"
#include "services/google_ads.h"
#include "services/house_ad.h"
#include "services/notifications_manager.h"
#include "services/parental_gate.h"
#include "services/plugin_interface.h"
#include "services/watchers.h"

void Services::EnsureServiceObjects() {
    ParentalGate::Instance();
    ParentalGate::Install();
    // Create runs only while AdsCreated is unset, so a second scene calling this does not
    // initialise the adverts again.
    if (!GoogleAds::AdsCreated)
        if (GoogleAds* ads = PluginInterface::GoogleAdsInstance()) ads->Create();
    PluginInterface::HouseAdInstance();
    PluginInterface::NativeInstance();
    QZPlugins::NotificationsManager::Instance();
    InternetConnectionHandler::Instance();
    ScreenOrientationHandler::Instance();
}

void Services::ShowInterstitial() {
    if (GoogleAds* ads = PluginInterface::GoogleAdsInstance()) ads->ShowInterstitial();
}

void Services::ResetRun() {
    GoogleAds::ResetRun();
    QZConsentForm::ResetRun();
    QZHouseAdSlot::ResetRotation();
    QZPlugins::NotificationsManager::ResetRun();
    // Until this is cleared, AddListener answers 0 and subscribes nothing.
    InternetConnectionHandler::ResetQuitting();
    ScreenOrientationHandler::ResetQuitting();
    ParentalGate::ResetQuitting();
    PluginInterface::ReloadKeys();
}
