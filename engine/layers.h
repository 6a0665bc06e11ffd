#pragma once
// Layers by name: up to 32, "Default" is 0; a new name takes the next free number.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Layers {
int NameToLayer(const std::string& name);  // -1 once all 32 are taken
std::string LayerToName(int layer);
uint32_t GetMask(std::initializer_list<std::string> names);
constexpr uint32_t kAll = 0xFFFFFFFFu;
}  // namespace Layers
