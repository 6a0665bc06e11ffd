#pragma once
// The driving-test course: a road of 6-unit tiles with red and white kerbs the car cannot leave,
// the numbered gates in order with an arrow to the one that is lit, checkpoints with the barrier
// that closes the road behind, cones and barriers to steer round, speed stars, the double-stars
// pickup and the finish line, in a park of trees and flowers.
#include <vector>

#include "engine/math.h"
#include "engine/scene_object.h"

class LevelManager_DrivingTest;

namespace DrivingCourse {
constexpr float kTile = 6;
// Inside the kerbs, where the car's wheels may go.
constexpr float kKerbLine = 2.75f;

// Grid cells of the road in driving order, from the start (the world origin) to the finish.
const std::vector<Vector2>& Cells();
// The middle of a cell in the world.
Vector2 CellCentre(Vector2 cell);

// Builds the course under `course` and hands the gates to the level in order.
void Build(SceneObject& course, LevelManager_DrivingTest& level);
}  // namespace DrivingCourse
