#pragma once
// Builds "MinigameSelection", the town map.
namespace MapScene {
void Build();
// The operations the map's tap targets call by name (the arrows between its halves).
void RegisterCallables();
}  // namespace MapScene
