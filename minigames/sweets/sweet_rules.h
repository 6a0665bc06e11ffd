#pragma once
// The sweets board's numbers, kept apart from the components so they read as a table.
#include <cstddef>

namespace SweetRules {
constexpr int kRows = 5;
// A recycled sweet waits above its column at this local height before it falls back in.
constexpr float kRecycleHeight = 2.75f;
// A shuffled sweet is lifted this far above where it stood.
constexpr float kShuffleLift = 12.0f;
constexpr float kProbeOffset = 1.0f;     // probes start one unit out from the sweet's centre
constexpr float kNeighbourProbe = 1.0f;  // and look one unit further for a neighbour
constexpr float kRestProbe = 0.65f;      // or this far for something to rest on
constexpr size_t kMinChain = 3;
constexpr size_t kMegaChain = 5;
constexpr size_t kBigChain = 10;
constexpr int kMegaScore = 50;
constexpr int kSweetScore = 15;
constexpr float kHintDelay = 6.0f;
constexpr float kShuffleDelay = 6.0f;

// The local height of a row, 1 at the bottom; rows are 1.8 apart.
inline float RowHeight(int row) { return -8.85f + 1.8f * static_cast<float>(row - 1); }
inline bool IsRow(int row) { return row >= 1 && row <= kRows; }
// Every pop of a long chain sounds a little higher; short chains pop at the normal pitch.
inline float PopPitch(size_t chainLength) { return chainLength >= 4 ? 1.0f + 0.05f * static_cast<float>(chainLength) : 1.0f; }
// What a confirmed chain adds in the unlimited mode; a chain too short to pop adds nothing.
inline int ChainScore(int megaSweets, int otherSweets) {
    if (megaSweets + otherSweets < static_cast<int>(kMinChain)) return 0;
    return kMegaScore * megaSweets + kSweetScore * otherSweets;
}
// The number of active objective markers: 3, 4 or 5 for difficulties 1 to 3.
inline int ObjectivesFor(int difficulty) { return difficulty + 2; }
}  // namespace SweetRules
