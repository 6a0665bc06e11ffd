#pragma once
// Named start orders (Component::ExecutionOrder) for the roles a scene's pieces play, so a
// piece that needs another started first says so by role. Lower starts (and ticks) first.
namespace StartOrder {
// The main camera's ReferenceManager: in a first scene it makes the progress singleton.
inline constexpr int kReferences = 0;
// A scene's controller: a level controller, the map, a screen's own controller.
inline constexpr int kController = 10;
// The pieces a controller sets up before they start (the sweets, cars, cards).
inline constexpr int kPieces = 20;
// What gathers started pieces (the sweets board).
inline constexpr int kBoard = 30;
// What reads a started board (the objective markers).
inline constexpr int kAfterBoard = 40;
}  // namespace StartOrder
