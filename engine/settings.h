#pragma once
// Build settings: store identifier, web addresses, advert unit identifiers, support address.
// Read from assets/settings.json, or the file given with --settings.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class Settings {
public:
    // Answers false (and logs) when the file is missing or not JSON; the old values stay.
    static bool Load(const std::string& path);
    static void LoadDefaultFile();
    static void SetJson(nlohmann::json json);
    // A dotted path such as "ads.interstitialId"; the default when absent or of another type.
    // A path is read without building a string, so a routine that polls a setting allocates nothing.
    static std::string GetString(std::string_view path, const std::string& defaultValue = "");
    static int GetInt(std::string_view path, int defaultValue = 0);
    static double GetDouble(std::string_view path, double defaultValue = 0);
    static bool GetBool(std::string_view path, bool defaultValue = false);
    static const nlohmann::json& Json();
};
