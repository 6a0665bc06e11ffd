#pragma once
// The static entry point to the platform services beside the engine: the advert service, the
// house-advert manager, the native bridge for store pages and notifications, and the key table
// "Keys" shipped with the game. Each service is made on first use on its own scene object that
// survives scene loads.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component.h"

class GoogleAds;
class QZHouseAdManager;
class NativeManager;
class PluginInterfaceAndroid;

// A tag for the caller of a rewarded advert; it has no members.
enum class RewardType {};

class PluginInterface {
public:
    virtual ~PluginInterface() = default;

    // The key table: the text resource "Keys" (JSON), with the settings' "keys" object merged
    // over it, so a build or a test can point an entry elsewhere. Paths join member names with "/".
    static std::string GetKey(const std::string& path);
    static nlohmann::json GetArray(const std::string& path);
    static std::string GetPackageName() { return GetKey("BaseLibrary/AndroidPackage"); }
    // Forgets the loaded table (tests, changed settings).
    static void ReloadKeys();

    static PluginInterfaceAndroid& Instance();
    static GoogleAds* GoogleAdsInstance();
    static QZHouseAdManager* HouseAdInstance();
    static NativeManager* NativeInstance();
};

class PluginInterfaceAndroid : public PluginInterface {
public:
    // Through the platform bridge: the named function of the class's static "instance", or the
    // class's static function. Nothing in the game calls them.
    std::string CallNativeCode(const std::string& className, const std::string& function, const std::vector<std::string>& args = {});
    std::string CallStaticNativeCode(const std::string& className, const std::string& function, const std::vector<std::string>& args = {});
};

class PluginInterfaceIOS : public PluginInterface {};

// The native facade: store pages and scheduled notifications. The base does nothing.
class NativeManager : public Component {
public:
    bool hasRated = false;
    virtual void RequestNotificationPermission() {}
    virtual void CancelNotifications() {}
    virtual void SetNotification(int /*id*/, long long /*whenSeconds*/, const std::string& /*title*/, const std::string& /*contents*/) {}
    virtual void OpenStoreToApp(const std::string& /*app*/) {}
    virtual void OpenStoreToRate() {}
    virtual void SetNotificationRepeating(int /*id*/, long long /*whenSeconds*/, int /*hoursRepeat*/, const std::string& /*title*/,
                                          const std::string& /*content*/) {}
};

// The platform has no native object for it, so store pages go through the application (and
// its parental gate) and the notification calls stay inert, as on the device.
class NativeManagerAndroid : public NativeManager {
public:
    void OnCreate() override;
    void CancelNotifications() override {}
    void SetNotification(int, long long, const std::string&, const std::string&) override {}
    void SetNotificationRepeating(int, long long, int, const std::string&, const std::string&) override {}
    void OpenStoreToRate() override;
    void OpenStoreToApp(const std::string& appLink) override;
};
