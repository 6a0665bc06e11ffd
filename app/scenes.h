#pragma once
// Registers every scene of the game with the engine's catalogue, and the operations tap targets
// call by name. An activity joins the game by registering its scene here; until then its map
// entry opens the coming-soon card.
void RegisterGameScenes();
