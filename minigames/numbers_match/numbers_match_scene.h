#pragma once
// "Level 5 - Match Numbers": five numbered cars scattered over a car park above a row of five
// bays. The child drags each car onto the bay with its number; from the second difficulty the
// bays show sums. Every number is also shown as dots to count.
namespace NumbersMatchScene {
inline constexpr int kCars = 5;
void Build();
}  // namespace NumbersMatchScene
