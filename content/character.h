#pragma once
// The player's police officer as the designer rigged it (assets/art/character): the skeleton
// with its bones, slots and skins (one per hat, and the template the outfits are dressed on),
// and its four moves.
#include <memory>

#include "engine/scene_object.h"
#include "engine/skeleton.h"

namespace OfficerRig {
// Built once and shared by every officer.
std::shared_ptr<const SkeletonData> Data();
// The officer on a root object: skeleton, template dressing, animator and Player, dressed in the
// first outfit and hat until the Player dresses it from the progress.
Prefab Template();
}  // namespace OfficerRig
