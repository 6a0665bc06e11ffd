#pragma once
// "Level 4 - Match Colours": four lanes of waiting cars and four coloured roads, each road with
// its own symbol. The child touches the front car of a lane and draws a road from it to the road
// of the car's colour; letting go there sends the car off down that road.
namespace ColourLanesScene {
void Build();
}  // namespace ColourLanesScene
