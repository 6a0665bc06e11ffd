#pragma once
// The two runners of the chase, each one object with its pose clips on one child: the police
// officer, built from the game's character art, and the robber.
#include <string>

#include "engine/math.h"
#include "engine/scene_object.h"

class Runner_Player;

namespace RunnerCharacter {
// World units from each runner's centre down to the soles.
inline constexpr float kFeet = 1.08f;
inline constexpr float kRobberFeet = 1.0f;

// The officer at `at` (its centre): a dynamic body that only moves up and down, a box collider,
// an audio source, the Runner_Player, and child 0, "CharacterRig", whose animator has the states
// "CharRun", "CharIdle", "CharJump", "CharDash" and "CharFall", with the dash's effects.
Runner_Player& BuildOfficer(SceneObject* parent, const std::string& name, Vector3 at);

// The robber at `at`: the object carries an animator with "CrimRun" and "CrimMovementTrack2"
// (running back into the officer's arms at the end), its child hops the gaps, and that child's
// child, "CriminalChildAnim", has "CrimRunCycle", "CrimIdle" and "CrimFall".
SceneObject& BuildRobber(SceneObject* parent, const std::string& name, Vector3 at, float caughtAtX);
}  // namespace RunnerCharacter
