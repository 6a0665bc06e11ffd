/*
 * Keeps layer names in one shared list whose index is the layer number. NameToLayer() appends a
 * name it does not find, and GetMask() goes through it, so asking for a mask can take up new
 * layers.
 */
#include "engine/layers.h"

#include <vector>

#include "engine/log.h"

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (!name.empty() && names[i] == name) return static_cast<int>(i);
    // Masks have 32 bits; a layer 32 would make the shift in GetMask() undefined.
    if (names.size() >= 32) {
        Log::Error("Layers: no room for layer \"{}\"", name);
        return -1;
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

std::string Layers::LayerToName(int layer) {
    auto& names = Names();
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[static_cast<size_t>(layer)] : std::string();
}

uint32_t Layers::GetMask(std::initializer_list<std::string> names) {
    uint32_t mask = 0;
    for (auto& n : names) {
        // "Default" and "UI" are layers 0 and 5, so their mask is 1 | 32 = 33.
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}
