#pragma once
// Arrays of records to and from JSON. JsonHelper wraps the array as {"Items":[...]},
// MGJsonHelper reads {"slots":[...]}. Record types describe their fields with QZ_RECORD.
// Text that is not JSON, or an item that does not fit the record, is logged and left out.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "qzutils/editor_debug.h"
#include "qzutils/json_record.h"
#include "qzutils/type_name.h"

namespace QZUtils {

namespace detail {
template <typename T>
std::vector<T> ReadWrappedArray(std::string_view owner, const std::string& json, const char* member) {
    std::vector<T> items;
    auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        EditorDebug::LogError("{0}: text is not JSON ({1} bytes)", owner, json.size());
        return items;
    }
    if (!doc.is_object()) return items;
    auto it = doc.find(member);
    if (it == doc.end() || !it->is_array()) return items;
    items.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        try {
            items.push_back((*it)[i].template get<T>());
        } catch (const nlohmann::json::exception& e) {
            EditorDebug::LogWarning("{0}: item {1} is not a {2}: {3}", owner, i, TypeName<T>(), e.what());
        }
    }
    return items;
}
}  // namespace detail

template <typename T>
class JsonHelper {
public:
    struct Wrapper {
        std::vector<T> Items;
    };

    static std::vector<T> FromJson(const std::string& json) { return detail::ReadWrappedArray<T>("JsonHelper", json, "Items"); }
    // A bare array: "[{...},{...}]".
    static std::vector<T> FromJsonBatch(const std::string& jsonString) { return FromJson("{\"Items\": " + jsonString + "}"); }

    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        doc["Items"] = array;
        return doc.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    static std::string ToJsonBatch(const std::vector<T>& list) {
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ",";
            out += nlohmann::ordered_json(list[i]).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
        return out + "]";
    }
};

template <typename T>
class MGJsonHelper {
public:
    struct Wrapper {
        std::vector<T> slots;
    };
    static std::vector<T> FromJson(const std::string& json) { return detail::ReadWrappedArray<T>("MGJsonHelper", json, "slots"); }
};

}  // namespace QZUtils
