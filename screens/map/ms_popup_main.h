#pragma once
// The one minigame popup of the map: the chosen minigame's title, picture and difficulty stars
// (or, while it is locked, the rank that unlocks it), play, unlimited play and close.
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Map_SelectionMenu;

class MS_PopupMain : public Component {
public:
    Ref<SceneObject> PlayBttn, PlayUnlimitedBttn;
    Ref<SceneObject> Unlocked, Locked;
    Ref<SceneObject> RankName, RankIcon, starsToUnlockMinigame;
    Ref<SceneObject> Star1, Star2, Star3, Star4, Star5, Star6;
    Ref<SceneObject> Diff1, Diff2, Diff3;
    AudioClipPtr SoundOnClose, SoundOnPlay, DialogueOnPlay;
    std::vector<Ref<SceneObject>> Masks;
    Ref<Map_SelectionMenu> MapSelect;
    Ref<SceneObject> Mask;

    std::string LevelName;  // the scene to load
    int lvlID = 0;

    void ChangeScene();
    void ChangeSceneUnlimited(const std::string& LevelName);
    void ClosePopup();
    Routine LoadLevel();

    // Star k of 1..6, or nullptr.
    SceneObject* Star(int k) const;
    bool AnyStarSelected() const;

    void OnEnable() override;
    void Update() override;

private:
    bool loading = false;  // one load a tap, however often play is pressed
};
