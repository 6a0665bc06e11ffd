#pragma once
// "Level 1 - Match 3 Grid": the child drags over four or more touching sweets of one kind to pop
// them, popping the gold-rimmed sweets the panels beside the board ask for before the clock runs
// out. Slot 1 opens it instead of the sweets when the setting "minigames.slot1Board" says "match3".
namespace Match3Scene {
void Build();
}  // namespace Match3Scene
