#pragma once
#include "app/options.h"

// Sets up the platform, the store and the world, runs the frames, saves and shuts down.
int RunGame(const Options& options);
