#pragma once
// A minigame's icon on the town map: a tap fills the shared popup for this minigame and opens
// it, in its locked form while the rank has not unlocked it.
#include <string>

#include "core/rank.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class Map_Level : public Component {
public:
    std::string LevelName, LevelDescription;
    SpritePtr LevelImage;
    std::string SceneName;
    bool isLocked = true;
    bool hasUnlimited = false;
    bool showNewGMPopupWhenCommissioner = false;
    Ref<SceneObject> newGMPopup;
    AudioClipPtr SoundOnClick;  // on the icon's own AudioSource
    AudioClipPtr IntroLine;     // the minigame's name and what the child does, said as the popup opens
    const Rank* RankToUnlock = nullptr;
    // The popup's shared difficulty rows.
    Ref<SceneObject> Diff3, Diff3_Star1, Diff3_Star2, Diff3_Star3, Diff3_Text1, Diff3_Text2, Diff3_Text3, Diff3_Lock1, Diff3_Lock2,
        Diff3_Lock3;
    Ref<SceneObject> Diff2, Diff2_Star1, Diff2_Star2, Diff2_Text1, Diff2_Text2, Diff2_Lock1, Diff2_Lock2;
    Ref<SceneObject> Diff1, Diff1_Star1, Diff1_Text1, Diff1_Lock1;
    int lvlID = 1;
    float WaitTime = 0.1f;

    // Copied from the slot when the popup opens.
    int difficulty = 1;
    int maxDifficulty = 3;

    Routine OpenWindow(float waitTime);

    void Start() override;
    void OnTouchDown() override;

private:
    void MarkLevels();
};

// The popup's messages for a locked minigame.
std::string StarsToUnlockText(int starsMissing);
