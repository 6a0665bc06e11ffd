#pragma once
// Builds "Car Wash": the dirty police car in the wash bay, the sponge, hose, pump and siren
// tools, the puddle, and the badge stage.
namespace CarWashScene {
void Build();
}  // namespace CarWashScene
