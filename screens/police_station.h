#pragma once
// The police-station hub: a greeter chosen at random walks in and says hello in a speech
// bubble; the child gets control once it has arrived.
#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class LevelManager_Station : public Component {
public:
    std::vector<Ref<SceneObject>> TutorialCharacters;
    std::vector<Ref<SceneObject>> TutorialCharBubbles;
    // What each greeter says, same order: its bubble's words, spoken as the bubble shows.
    std::vector<AudioClipPtr> TutorialCharLines;
    Ref<SceneObject> TutorialCharacter, SpeechBubble;

    void Start() override;
    // A tap during the greeting ends it at once: the bubble shows and the child has control, so
    // the tap is answered.
    void EndGreeting();

private:
    Routine Greet();
    void Arrived();
    SceneObject* CharacterSprite() const;
    bool greeting = false;
    int chosen = 0;
};

// On a hub tap target, before its ClickCollider: ends the greeting, so the target answers.
class EndGreetingOnTap : public Component {
public:
    Ref<LevelManager_Station> station;
    void OnTouchDown() override;
};

class ClickCollider;

// On the hub's wardrobe, before its ClickCollider: until the rank that opens the map's dress-up
// entry, a padlock shows, the way in is shut and a tap says "not yet", so the dress-up's tutorial
// is not spent on clothes that are all locked. Looked at every frame: a rank gained here opens it.
class WardrobeLock : public Component {
public:
    Ref<SceneObject> padlock;
    Ref<ClickCollider> wayIn;
    void Update() override;
    void OnTouchDown() override;

private:
    static bool Open();
};

namespace PoliceStationScene {
void Build();
}
