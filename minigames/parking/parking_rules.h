#pragma once
// The numbers of the parking level: how many cars each difficulty parks, which marks show under
// the progress bar, and how many stars the score has earned.
namespace ParkingRules {
// Fewer cars than this would put the first star mark at no car at all.
constexpr int kMinMaxScore = 3;
// The progress bar's fills at which the three star marks are reached.
constexpr float kStarMarks[3] = {0.32f, 0.65f, 0.975f};

struct DifficultyRow {
    int carsFactor = 1;      // cars to park = carsFactor * maxScore
    int shownMarks = -1;     // labels 0 .. shownMarks - 1 of the list; 0 none; -1 all
    float markSpacing = -1;  // the labels' layout spacing; below 0 leaves it as it is
    enum class Pickup { None, Double, Triple } pickup = Pickup::None;
    bool known = true;  // a difficulty of the table
};
DifficultyRow ForDifficulty(int difficulty);

// 1 at a third of maxScore, 2 at two thirds, 3 at all of it; between those it keeps `previous`.
int StarsForScore(int curScore, int maxScore, int previous);
}  // namespace ParkingRules
