#pragma once
// The rank-up popup: the new rank's name and icon; closing it rebuilds the scene.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Menu_RankPopup : public Component {
public:
    Ref<SceneObject> RankName, RankIcon;
    Ref<SceneObject> AchievementsMenu, AchievementsBlackout;

    void AssignStats();
    void Close();
    void OnEnable() override;
};

// The rank board of the dress-up scene: ten entries, one per rank in rank order.
class CM_Rank : public Component {
public:
    std::vector<Ref<SceneObject>> Ranks;  // each with children "Disabled" and "StarNeeded"
    std::vector<Ref<SceneObject>> RankTicks;
    std::vector<Ref<SceneObject>> RankOL;

    void Start() override;
};
