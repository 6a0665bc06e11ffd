#pragma once
// Registers every scene of the game with the engine's catalogue.
#include <string>

void RegisterGameScenes();
// The scene the program starts in.
inline const char* kBootScene = "Boot";
