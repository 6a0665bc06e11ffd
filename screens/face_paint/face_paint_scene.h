#pragma once
// Builds "Level 8 - Face Paint": a big face to paint with the finger, four paint pots, a brush
// size slider, a clear button and home.
namespace FacePaintScene {
void Build();
}  // namespace FacePaintScene
