#pragma once
// "Level 2 - Hidden Items": the child finds the thing in the picture among the cupboard's things
// and drags it into the evidence box, again and again, before the clock runs out.
#include <string>
#include <vector>

namespace HiddenItemsScene {
// The things a cupboard can hold: art "hidden_items/item_<name>", voice line "hi_find_<name>".
const std::vector<std::string>& ThingNames();
constexpr int kShelves = 3, kPlacesPerShelf = 5;
void Build();
}  // namespace HiddenItemsScene
