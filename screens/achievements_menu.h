#pragma once
// The achievements menu: every achievement in a scrolling list, completed ones first, with a
// claim button that turns a completed achievement into stars.
#include <vector>

#include "core/achievement.h"
#include "core/reference_manager.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class AchievementReferences : public Component {
public:
    Ref<SceneObject> Name, Desc;
    Ref<SceneObject> Head, Lock, Stars;
    Ref<SceneObject> ClaimBttn;
    Ref<SceneObject> ClaimedTick;
    Ref<SceneObject> ClaimedEffect;
    AudioClipPtr ClaimClip;
    Ref<SceneObject> ProgressBar, ProgressBarFill;
    AchievementPtr thisAch;

    void OnClaimButtonPressed();
};

class Menu_Achievements : public Component {
public:
    static bool isOpen;
    Ref<SceneObject> MenuBody, MenuBlackout, MenuBttn, AlertIcon, Shimmer;
    AudioClipPtr OpenMenuSFX;
    Prefab Achievement;  // the row template, with an AchievementReferences
    Ref<SceneObject> Content;
    std::vector<Ref<SceneObject>> Masks;

    void ChangeMenuState();
    void OpenMenu();
    void CloseMenu();
    void Update() override;
    void OnDestroy() override;
};

namespace AchievementsMenuUI {
// The menu, its button with the shimmer and alert icon, and the row template, set on the holder.
Menu_Achievements& Build(ReferenceManager& refs);
}  // namespace AchievementsMenuUI
