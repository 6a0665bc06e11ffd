#pragma once
// The luggage scanner's numbers, kept apart from the components so they read as a table.
#include <array>

namespace ScanBagsRules {
constexpr int kMaxBags = 9;
// Bags in play and right bags needed: 3 and 3, 6 and 4, 9 and 5 for difficulties 1 to 3.
inline int BagsFor(int difficulty) { return 3 * difficulty; }
inline int RightBagsFor(int difficulty) { return difficulty + 2; }
// The window shows a new arrangement of the bag's three items this often...
constexpr float kRearrangeSeconds = 3.0f;
// ...in this order (which of the bag's items each of the three window pictures shows), then
// waits once more and starts again.
constexpr std::array<std::array<int, 3>, 4> kArrangements{{{2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {1, 2, 0}}};
// The row slides towards its place by this share of the way per second (an exponential approach).
constexpr float kSlideRate = 2.0f;
constexpr float kCaptionSeconds = 3.1f;
constexpr float kTutorialTextSeconds = 7.25f;
constexpr float kTutorialPopupSeconds = 1.5f;
}  // namespace ScanBagsRules
