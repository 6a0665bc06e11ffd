#pragma once
// The popup every tutorial ends in: replay the tutorial, or play the level without it.
#include "engine/component.h"
#include "engine/math.h"

class SceneObject;

class TutorialPopup : public Component {
public:
    // Reloads the scene; the slot's tutorial flag stays set, so the tutorial plays again.
    void RestartLevelWithTutorial(int lvlID);
    // Clears the tutorial flag of slot lvlID (1 to 11; other ids only reload), then reloads.
    void RestartLevelNoTutorial(int lvlID);
};

namespace SceneKit {
// The shared tutorial popup for a slot, hidden, on a panel under `parent` at `at` from `anchor`:
// "TutorialReplayButton" (show me again) and "TutorialPlayButton" (let's play), each named in
// words under it; it says what the two do when it shows.
SceneObject& TutorialPopupPanel(SceneObject& parent, int slot, Vector2 at = {}, Vector2 anchor = {0.5f, 0.5f});
}  // namespace SceneKit
