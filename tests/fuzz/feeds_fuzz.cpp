// The services' outside texts: the more-games JSON feed, the reminder texts, the house-advert
// XML feed and the stored moment of the last visit ("LastTime").
#include "qzutils/json_helper.h"
#include "qzutils/xml_serializer.h"
#include "services/more_games.h"
#include "services/notifications_manager.h"
#include "services/show_notification.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = Fuzz::Text(data, size);
    QZUtils::MGJsonHelper<MGHouseAd>::FromJson(text);
    QZUtils::JsonHelper<QZPlugins::NotificationsManager::NotificationJson>::FromJson(text);
    std::chrono::seconds seconds{};
    ShowNotification::ParseLocal(text, seconds);
    // The in-house XML reader, with a schema of each kind of field the feeds' records have.
    static const nlohmann::ordered_json schema = {
        {"id", ""}, {"weight", 1}, {"shown", false}, {"scale", 0.5}, {"tags", nlohmann::ordered_json::array()}};
    QZUtils::detail::ReadXmlFile(Fuzz::AsFile(data, size, "advertCache.xml"), schema);
    return 0;
}
