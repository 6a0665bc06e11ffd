#pragma once
// A record type names its fields once, next to its definition, and gets both the JSON writer and
// the reader from that one list, so the two can never drift apart:
//
//   struct QZHouseAd { std::string id; int weight = 1; };
//   QZ_RECORD(QZHouseAd, id, weight)
//
// Reading ignores members the type lacks and leaves fields the text lacks at their defaults.
// Works with nlohmann::json and nlohmann::ordered_json (which keeps the field order on writing).
#include <nlohmann/json.hpp>

#define QZ_RECORD(Type, ...)                                                                                            \
    template <typename BasicJsonType, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                                        \
    }                                                                                                                   \
    template <typename BasicJsonType, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                                       \
        const Type nlohmann_json_default_obj{};                                                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))                         \
    }
