#pragma once
// The player's police officer, in every scene that shows it (the dress-up, the map, the chase,
// the level screens): it wears the outfit and hat chosen in the dress-up, and giggles and says
// hey when touched. Its rig (skeleton, skins, template skin, clips) is the template content/
// installs; the hub's greeters are other characters and keep their own looks.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene_object.h"

class Player : public Component {
public:
    // Sets the skin named by the progress singleton's `hatSkinName`, then rebuilds the outfit from
    // `ClothingTorso[curClothingTorsoID]`. Without the progress singleton or that outfit the
    // character keeps its look.
    void ChangeClothing();

    void Start() override { ChangeClothing(); }
    // "Poke" from its start and the first "Hey" line.
    void OnTouchDown() override;
};

namespace PlayerCharacter {
// Builds the officer on a root object: its Skeleton, SkinMixAndMatch, Animator (states "Idle",
// "Wave", "Poke" and "Celebrate", with the bool "Celebrating" that keeps it celebrating) and
// Player. Installed by content/; a scene built without it gets an empty object.
inline Prefab rig;

// The officer in the world at `scale` times its art's size, its slots drawn at `sortingOrder`.
SceneObject& InWorld(SceneObject* parent, const std::string& name, Vector3 at, float scale, int sortingOrder);
// A touch area over the officer in the world, so a touch pokes it.
SceneObject& Touchable(SceneObject& officer);
// The officer on an interface element `height` canvas pixels tall, which takes no touches.
SceneObject& InInterface(SceneObject& parent, const std::string& name, Vector2 at, float height);
// The state the officer starts in, and returns to after it has been hidden; one that starts in
// "Celebrate" keeps celebrating.
void StartIn(SceneObject& officer, const std::string& state);
}  // namespace PlayerCharacter
