#pragma once
// "Level 10 - Parking": the child drives police car after police car into the green bay of a car
// park, filling a bar with three star marks, before the clock runs out.
namespace ParkingScene {
void Build();
}  // namespace ParkingScene
