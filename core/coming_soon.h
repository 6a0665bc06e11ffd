#pragma once
// The card an activity's entry opens while the activity is not built yet (its scene has no
// builder registered): its picture and name, "Coming soon!", both spoken, and a close button
// that leaves the child where they were. So no entry is ever a dead end.
#include <string>

#include "core/activities.h"
#include "engine/audio_clip.h"
#include "engine/component.h"

class SceneObject;

class ComingSoonCard : public Component {
public:
    AudioClipPtr introLine, comingSoonLine;

    void OnEnable() override;
    void Close();
};

namespace ComingSoon {
// Opens the card when this scene is an activity's that is not built yet, and answers whether it
// did: the caller then changes no scene.
bool OpenIfNotBuilt(const std::string& scene);
// The card for this activity, made in the current scene once and shown ("ComingSoonCard").
SceneObject& Open(const Activity& activity);
// Closes the card if it is open (the back key); answers whether it was.
bool CloseIfOpen();
}  // namespace ComingSoon
