#pragma once
// "Level 9 - Scene": the driving test. The child holds a finger on the screen and the police car
// drives to it, through the numbered gates in order, round the cones and over the finish line.
namespace DrivingTestScene {
void Build();
}  // namespace DrivingTestScene
