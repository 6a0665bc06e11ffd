#pragma once
// The car park: a lawn round the entrance lane at the top, hazard-striped walls the car slides
// along, a row of eight bays under the entrance and nine along the bottom, facing each other
// across the aisle. The bays take turns to be the one to park in.
#include <vector>

#include "engine/math.h"
#include "engine/scene_object.h"

class LevelManager_Parking;

namespace CarPark {
// Bay middles, the top row first; every bay holds one car, so there are more bays than the
// most cars a run parks (twelve).
const std::vector<Vector2>& BayCentres();
bool TopRow(Vector2 bay);

// The lawn, walls and painted lines, which the tutorial shows too.
void BuildScenery();
// The bays, each with its green highlight (child 0) and its parked car (child 1), handed to the level.
void BuildBays(SceneObject& parent, LevelManager_Parking& level);
// A parked town car at a bay, for the bays and the tutorial.
SceneObject& ParkedCar(SceneObject& parent, const std::string& name, Vector2 bay, const std::string& look, int order);
}  // namespace CarPark
