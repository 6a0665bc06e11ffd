#pragma once
// "Level 11 - Runner": the child chases a robber through the town or the harbour, tapping jump
// to hop over what is in the way and the gaps, and dash to zoom through it, collecting stars,
// until the robber trips at the end of the run.
namespace RunnerScene {
void Build();
}  // namespace RunnerScene
