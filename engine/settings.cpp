/*
 * Keeps one JSON object for the whole process and answers typed reads from it by dotted path. Load
 * and SetJson each replace the document whole, while the getters go through Lookup and fall back
 * to the caller's default. No lock guards the document, so a replacement must not overlap a read
 * on another thread.
 */
#include "engine/settings.h"

#include "engine/assets.h"
#include "engine/bounded_file.h"
#include "engine/log.h"

namespace {
nlohmann::json& Doc() {
    static nlohmann::json doc = nlohmann::json::object();
    return doc;
}

// Goes down one object level for each dot: "ads.interstitialId" finds "ads" in the root, then
// "interstitialId" inside it. A missing key, or a value that is not an object where a further part
// is expected, gives nullptr. The pointer leads into the document and is good only until that is
// replaced.
const nlohmann::json* Lookup(std::string_view path) {
    const nlohmann::json* node = &Doc();
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        start = dot + 1;
    }
}
}  // namespace

bool Settings::Load(const std::string& path) {
    std::string text, why;
    if (!BoundedFile::Read(path, BoundedFile::kTextCap, text, why)) {
        Log::Error("Settings: cannot read \"{}\": {}; keeping the previous settings", path, why);
        return false;
    }
    // The false turns exceptions off, so a syntax error comes back as a discarded value, which the
    // next test catches.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Settings: \"{}\" is not a JSON object; keeping the previous settings", path);
        return false;
    }
    Doc() = std::move(doc);
    return true;
}

void Settings::LoadDefaultFile() { Load(Assets::Path("settings.json")); }
void Settings::SetJson(nlohmann::json json) { Doc() = std::move(json); }
const nlohmann::json& Settings::Json() { return Doc(); }

std::string Settings::GetString(std::string_view path, const std::string& defaultValue) {
    auto* v = Lookup(path);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}
int Settings::GetInt(std::string_view path, int defaultValue) {
    auto* v = Lookup(path);
    // Only a number stored as an integer counts: 2.0 in the file gives the default here, while
    // GetDouble takes both 2 and 2.0.
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}
double Settings::GetDouble(std::string_view path, double defaultValue) {
    auto* v = Lookup(path);
    return v && v->is_number() ? v->get<double>() : defaultValue;
}
bool Settings::GetBool(std::string_view path, bool defaultValue) {
    auto* v = Lookup(path);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}
