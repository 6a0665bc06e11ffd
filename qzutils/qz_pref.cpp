/*
 * Turns values into single-line JSON text, replacing invalid UTF-8 instead of throwing, and logs a
 * warning when stored text cannot be read back.
 */
#include "qzutils/qz_pref.h"

namespace QZUtils::Preferences::detail {

std::string ToJsonText(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LogParseWarning(const std::string& key, const std::string& typeName, const std::string& what) {
    EditorDebug::LogWarning("SetUpPref:\"{0}\" of type {1} caught exception:\n{2}", key, typeName, what);
}

}  // namespace QZUtils::Preferences::detail
