#pragma once
// "Level 1 - Match 3": the child drags across touching sweets of one colour to pop them, popping
// the striped sweets the markers at the top name before the clock runs out.
namespace SweetsScene {
constexpr int kColumns = 7;
void Build();
}  // namespace SweetsScene
