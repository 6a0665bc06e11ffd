#pragma once
// The police-station hub: a greeter chosen at random walks in and says hello in a speech
// bubble; the child gets control once it has arrived.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class LevelManager_Station : public Component {
public:
    std::vector<Ref<SceneObject>> TutorialCharacters;
    std::vector<Ref<SceneObject>> TutorialCharBubbles;
    Ref<SceneObject> TutorialCharacter, SpeechBubble;

    void Start() override;

private:
    Routine Greet();
    SceneObject* CharacterSprite() const;
};

namespace PoliceStationScene {
void Build();
}
