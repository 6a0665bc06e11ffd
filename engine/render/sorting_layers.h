#pragma once
// Sorting layers by name, drawn in the order they were defined: "Default" is always there, and
// a name first used anywhere else is appended after the others (logged once, so typos show).
#include <string>
#include <vector>

namespace SortingLayers {
// Replaces the order; "Default" is kept (at the front unless the list places it).
void Define(const std::vector<std::string>& names);
// Draw order of a layer name: lower draws first.
int Order(const std::string& name);
const std::vector<std::string>& Names();
}  // namespace SortingLayers
