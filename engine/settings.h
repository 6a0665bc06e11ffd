#pragma once
// Build settings: store identifier, web addresses, advert unit identifiers, support address.
// Read from assets/settings.json, or the file given with --settings.
#include <nlohmann/json.hpp>
#include <string>

class Settings {
public:
    // Answers false (and logs) when the file is missing or not JSON; the old values stay.
    static bool Load(const std::string& path);
    static void LoadDefaultFile();
    static void SetJson(nlohmann::json json);
    // A dotted path such as "ads.interstitialId"; the default when absent or of another type.
    static std::string GetString(const std::string& path, const std::string& defaultValue = "");
    static int GetInt(const std::string& path, int defaultValue = 0);
    static double GetDouble(const std::string& path, double defaultValue = 0);
    static bool GetBool(const std::string& path, bool defaultValue = false);
    static const nlohmann::json& Json();
};
