#pragma once
// The hidden items' numbers, kept apart from the components so they read as a table.
#include <algorithm>
#include <cmath>
#include <string>

namespace HiddenItemsRules {
// Finds a run needs: 3, 6 or 9 for difficulties 1 to 3.
inline int FindsFor(int difficulty) { return 3 * difficulty; }
// A held item shows one unit above the finger, so the finger never hides it.
constexpr float kLiftAboveFinger = 1.0f;
// The flashing background runs this much faster while an item is held.
constexpr float kHeldFlashSpeed = 2.5f;
// Each half of the cupboard refresh after a find: the old items fade out, then the new fade in.
constexpr float kRefreshHalf = 1.0f;
constexpr float kCaptionSeconds = 3.1f;
constexpr float kFadeSeconds = 0.5f;
// Lower items are drawn in front: minus y x 100, halves to the even neighbour, kept in 5..1000.
inline int SortingOrderAt(float worldY) {
    return static_cast<int>(std::clamp(std::nearbyint(-static_cast<double>(worldY) * 100.0), 5.0, 1000.0));
}
inline std::string CountText(int found, int needed) { return std::to_string(found) + "/" + std::to_string(needed); }
}  // namespace HiddenItemsRules
