#pragma once
// An object to an XML file and back. The record type describes its fields once (QZ_RECORD); the
// XML holds one element per field under a root named after the type, lists as <item> children:
//   <QZHouseAd><id>a1</id><weight>3</weight><tags type="list"><item>x</item></tags></QZHouseAd>
// Lists carry type="list" and a text that reads like a number or flag type="string", so lists
// of records, whose items have no defaults to go by, read back with their kinds.
// pugixml reads without network access or entity expansion.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "qzutils/json_record.h"
#include "qzutils/type_name.h"

namespace QZUtils {

namespace detail {
// Writes atomically; false (and logged) when the file could not be written.
bool WriteXmlFile(const nlohmann::ordered_json& data, const std::string& rootName, const std::string& path);
// The file read back into JSON, leaf texts typed by the schema (the type's default values);
// empty when the file is missing or not XML.
std::optional<nlohmann::ordered_json> ReadXmlFile(const std::string& path, const nlohmann::ordered_json& schema);
}  // namespace detail

template <typename T>
class XmlSerializer {
public:
    static bool Serialize(const T& data, const std::string& path) {
        nlohmann::ordered_json doc;
        try {
            doc = data;
        } catch (const nlohmann::json::exception&) { return false; }
        return detail::WriteXmlFile(doc, ShortTypeName<T>(), path);
    }

    static std::optional<T> Deserialize(const std::string& path) {
        auto doc = detail::ReadXmlFile(path, nlohmann::ordered_json(T{}));
        if (!doc) return std::nullopt;
        try {
            return doc->template get<T>();
        } catch (const nlohmann::json::exception&) { return std::nullopt; }
    }
};

}  // namespace QZUtils
