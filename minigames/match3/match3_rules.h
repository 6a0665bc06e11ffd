#pragma once
// The match-3 board's numbers, kept apart from the components so they read as a table. Every
// place is a multiple of 0.75 units, so positions compare exactly.
namespace Match3Rules {
constexpr int kColumns = 6;
constexpr int kRows = 6;
constexpr int kKinds = 5;
// The mega sweet's own kind: a chain whose kind reads as this (kind + 1 = 6) takes any kind next.
constexpr int kMegaKind = 5;
constexpr int kAnyKind = kMegaKind + 1;
constexpr int kObjectives = 5;
constexpr int kMinPop = 4;
constexpr int kMegaChain = 5;
constexpr int kBigChain = 10;
constexpr float kCell = 1.5f;
// Column containers sit this far above the board's origin, so row 0 (-9 in a container) is at -3.75.
constexpr float kContainerY = 5.25f;

// Local x of column c's container in its column object, and local y of row r in a container.
constexpr float ColumnX(int c) { return kCell * static_cast<float>(c) - 3.75f; }
constexpr float RowY(int r) { return kCell * static_cast<float>(r) - 9.0f; }

// What a difficulty asks for: the objectives to complete and how many panels are open
// (panels 0 to open - 1). Difficulties outside 1 to 4 open none.
struct ObjectiveSetup {
    int scoreToComplete = 0;
    int open = 0;
};
constexpr ObjectiveSetup ObjectivesFor(int difficulty) {
    switch (difficulty) {
        case 1: return {3, 3};
        case 2: return {4, 4};
        case 3:
        case 4: return {5, 5};
        default: return {};
    }
}
}  // namespace Match3Rules
