#pragma once
// Builds "Level 6 - CCTV": the drawing pad with the ten digit shapes and the code display, the
// missing-dog announcement, and the five camera views with their slider.
namespace CctvScene {
void Build();
}  // namespace CctvScene
