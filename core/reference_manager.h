#pragma once
// One per scene, on the main camera: the scene's shared objects, any of which may be empty.
// The first scene's holder creates the progress singleton from its template.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class ReferenceManager : public Component {
public:
    Ref<SceneObject> RankUpUI;        // rank-up banner
    Ref<SceneObject> WellDoneScreen;  // with UI_WellDoneScreen
    Ref<SceneObject> TryAgainScreen;  // with UI_TryAgain
    Ref<SceneObject> Level;           // the minigame's level controller
    Ref<SceneObject> BaseUI;          // the level's on-screen controls
    Ref<SceneObject> Match3_GameplayManager;
    Ref<SceneObject> AchievementsButton;
    Ref<SceneObject> AchievementAlert, ClothingAlert;
    Ref<SceneObject> RankUp;           // rank-up popup with Menu_RankPopup
    Ref<SceneObject> SceneChangeStar;  // clips "StartScene" and "ChangeScene"
    Ref<SceneObject> LevelBlackout, LevelPopup;
    Ref<SceneObject> LevelName, LevelDesc, LevelImage;
    Prefab gameManager;                  // the template of the GameManager object
    Ref<SceneObject> gameManagerObject;  // the live GameManager object, once it has loaded

    // The ReferenceManager of the main camera, or nullptr in a scene without one.
    static ReferenceManager* Main();
    // Deletes every key of the preference store, then resets the progress to a fresh game.
    void ClearPlayerPrefs();

    void Start() override;
};
