/*
 * Answers key lookups from one JSON table and hands out service components that live on named
 * scene objects. The table is built at the first lookup and reused until it is dropped, while the
 * services are searched for by name on each call and created when the search fails. Platform calls
 * and requests for store pages are passed on to other code.
 */
#include "services/plugin_interface.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "engine/platform_bridge.h"
#include "engine/scene_object.h"
#include "engine/settings.h"
#include "engine/text_resources.h"
#include "qzutils/editor_debug.h"
#include "services/google_ads.h"
#include "services/house_ad.h"
#include "services/house_ad_manager.h"

using QZUtils::EditorDebug;

namespace {
std::optional<nlohmann::json> keys;

// A missing or malformed resource counts as an empty table, which is cached like a good one, so
// the resource is not read again before ReloadKeys().
const nlohmann::json& Keys() {
    if (!keys) {
        nlohmann::json table = nlohmann::json::object();
        if (auto text = TextResources::Load("Keys")) {
            // The false argument turns parse exceptions off: bad text gives a discarded value,
            // which then fails the object test.
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) table = parsed;
            else EditorDebug::LogError("PluginInterface: the key table \"Keys\" is not a JSON object");
        }
        const nlohmann::json& overrides = Settings::Json();
        // The patch descends into nested objects, replaces arrays whole and removes members set to
        // null: {"a":{"b":1,"c":2}} patched with {"a":{"b":3}} keeps c at 2.
        if (overrides.is_object() && overrides.contains("keys") && overrides["keys"].is_object()) table.merge_patch(overrides["keys"]);
        EditorDebug::Log("PluginInterface: keys " + table.dump());
        keys = std::move(table);
    }
    return *keys;
}

// The value at the path in place, or nullptr: a poll copies nothing.
const nlohmann::json* Walk(const std::string& path, bool logSteps) {
    // The result points into the cached table, so it must not be used after ReloadKeys().
    const nlohmann::json* node = &Keys();
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view name = std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // A path that reaches a string or an array with names still left gives nullptr; array
        // elements cannot be addressed. "BaseLibrary/AndroidPackage" takes two rounds, the second
        // ending because no slash follows.
        if (!node->is_object()) return nullptr;
        auto it = node->find(name);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (logSteps) EditorDebug::Log("PluginInterface: " + std::string(name) + " = " + node->dump());
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

// Searching by name means no pointer is kept here that could outlive its object. The persistent
// mark is set on found objects too, not just on those made here.
template <typename T>
T* ServiceObject(const char* name) {
    SceneObject* obj = SceneObject::Find(name);
    T* found = obj ? obj->GetComponent<T>() : nullptr;
    if (!found) {
        SceneObject& made = SceneObject::Create(name);
        found = &made.AddComponent<T>();
    }
    MarkPersistent(found->sceneObject());
    return found;
}
}  // namespace

// A missing entry and one that is not a string both give an empty string, so callers cannot tell
// them apart.
std::string PluginInterface::GetKey(const std::string& path) {
    const nlohmann::json* v = Walk(path, false);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Returns a copy, or a null value, over which a loop makes no rounds.
nlohmann::json PluginInterface::GetArray(const std::string& path) {
    const nlohmann::json* v = Walk(path, true);
    return v && v->is_array() ? *v : nlohmann::json();
}

void PluginInterface::ReloadKeys() { keys.reset(); }

PluginInterfaceAndroid& PluginInterface::Instance() {
    static PluginInterfaceAndroid instance;
    return instance;
}

GoogleAds* PluginInterface::GoogleAdsInstance() {
    // Named on every call, since the advert object keeps its name for the scripts that find it.
    GoogleAds* ads = ServiceObject<GoogleAds>("GoogleAdManager");
    ads->sceneObject().SetName("GoogleAdManager");
    return ads;
}

QZHouseAdManager* PluginInterface::HouseAdInstance() { return ServiceObject<QZHouseAdManager>("QZHouseAdManager"); }
NativeManager* PluginInterface::NativeInstance() { return ServiceObject<NativeManagerAndroid>("QZNativeManager"); }

std::string PluginInterfaceAndroid::CallNativeCode(const std::string& className, const std::string& function,
                                                   const std::vector<std::string>& args) {
    // The last argument chooses between the instance (false) and the static function (true). An
    // absent answer becomes an empty string.
    return PlatformBridge::Call(className, function, args, false).value_or("");
}

std::string PluginInterfaceAndroid::CallStaticNativeCode(const std::string& className, const std::string& function,
                                                         const std::vector<std::string>& args) {
    return PlatformBridge::Call(className, function, args, true).value_or("");
}

void NativeManagerAndroid::OnCreate() { EditorDebug::Log("QZ game services awake"); }

void NativeManagerAndroid::OpenStoreToRate() {
    EditorDebug::Log("RATED");
    Application::OpenURL("market://details?id=" + Application::identifier());
    // Set as soon as the page has been requested; nothing here waits for an outcome.
    hasRated = true;
}

void NativeManagerAndroid::OpenStoreToApp(const std::string& appLink) { QZHouseAdInterface::OpenHouseAdUrl(appLink); }
