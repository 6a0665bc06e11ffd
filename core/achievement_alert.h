#pragma once
// The alert that slides in for a completed achievement (or for new clothing after a rank-up).
// Alerts play one after another in the order of completion.
#include <vector>

#include "core/achievement.h"
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class AchievementAlert : public Component {
public:
    std::vector<AchievementPtr> AchievementQueue;
    bool playing = false;
    // Display fields: the alert shows its fixed scene art for every achievement.
    Ref<SceneObject> Head, Name, Desc, Stars1PE, Stars2PE, Stars3PE;
    // Said as each alert slides in, for a child who cannot read it.
    AudioClipPtr AlertLine;

    void AssignValues(AchievementPtr a);
    Routine AlertPlay(AchievementPtr a);
    Routine ClothingAlertPlay();
    // Hidden in the middle of an alert, its routine stops with it: the next alert must not wait
    // for it for ever. Shown again, it plays what is waiting.
    void OnEnable() override;
    void OnDisable() override;

private:
    // The child holding the clips "AchievementAlert" and "AchievementAlertRemove".
    SceneObject* AlertClips() const;
};
