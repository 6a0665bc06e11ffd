#pragma once
// "Level 7 - Scan Bags": the child switches the luggage scanner on, slides the bags through it
// with the arrows, and presses the tick when the screen shows the three things to look for.
#include <string>
#include <vector>

namespace BagScanningScene {
// The things a bag can hold: art "bag_scanning/item_<name>".
const std::vector<std::string>& ThingNames();
constexpr float kBagSpacing = 3.2f;
void Build();
}  // namespace BagScanningScene
