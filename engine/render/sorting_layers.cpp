/*
 * Draw order is a name's index in one shared list, so looking up an unknown name also grows that
 * list.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include "engine/log.h"

namespace {
// The game's layers, back to front; scenes may define others.
std::vector<std::string>& List() {
    static std::vector<std::string> names{"Background", "Default", "Foreground", "Effects", "UI"};
    return names;
}
}  // namespace

namespace SortingLayers {
// Orders returned earlier are plain indices and are not updated here. Defining {"A", "B"} gives
// Default 0, A 1 and B 2.
void Define(const std::vector<std::string>& names) {
    auto& list = List();
    list = names;
    if (std::find(list.begin(), list.end(), "Default") == list.end()) list.insert(list.begin(), "Default");
}

int Order(const std::string& name) {
    auto& list = List();
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    Log::Warning("SortingLayers: \"{}\" was not defined; drawn above the others", name);
    list.push_back(name);
    return static_cast<int>(list.size()) - 1;
}

const std::vector<std::string>& Names() { return List(); }
}  // namespace SortingLayers
