/*
 * Finds a text asset by name, refusing an empty name, a leading slash or any "..".
 */
#include "engine/text_resources.h"

#include "engine/assets.h"
#include "engine/log.h"

std::optional<std::string> TextResources::Load(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        Log::Error("TextResources: refused the name \"{}\"", name);
        return std::nullopt;
    }
    std::string text;
    // The first match wins, so "Keys.txt" hides "Keys.json"; the empty ending comes last and lets
    // a name bring its own extension.
    for (const char* ext : {".txt", ".json", ".xml", ".csv", ""})
        if (Assets::ReadText("resources/" + name + ext, text)) return text;
    Log::Warning("TextResources: no resource named \"{}\"", name);
    return std::nullopt;
}
