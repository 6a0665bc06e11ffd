#pragma once
// "Level 3 - Jigsaw": the child remembers a picture of one of the town's characters, drags its
// pieces back onto the board, then picks who was in it.
#include <string>
#include <vector>

namespace JigsawScene {
// The pictures are drawn at this scale: 720 x 540 pixels make a 5.76 x 4.32 board.
constexpr float kPixelsPerUnit = 125;
constexpr float kPictureWidth = 720, kPictureHeight = 540;
// The characters the choice screen can show.
const std::vector<std::string>& Characters();
void Build();
}  // namespace JigsawScene
