#pragma once
// The town map's controller: which minigames the rank has unlocked, the newest one's outline,
// the dress-up tutorial at the rank "Sergeant", the two halves of the map and who has control.
#include <vector>

#include "core/start_order.h"
#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Map_SelectionMenu : public Component {
public:
    // One outline a minigame: entry i is slot i + 1, and slot i + 1 unlocks at RankID i + 1.
    // Each outline's parent carries the Map_Level, its circular touch area and its sprites;
    // children 1 and 2 are the new-minigame markers.
    std::vector<Ref<SceneObject>> lvlOutlines;
    std::vector<Ref<SceneObject>> lvlLocks;
    Color UnlockedColour{1, 1, 1, 1};
    Ref<SceneObject> CustomisationCollider, CustomisationLock;
    AudioClipPtr TapOnScreen, FoundBottomMap;
    Ref<SceneObject> Tutorial;  // has its own AudioSource
    AudioClipPtr TutorialQueue1, TutorialQueue2;
    Ref<SceneObject> UpArrow, DownArrow;
    Ref<SceneObject> DifficultySpeechBubble;
    Ref<SceneObject> AchMenu, LevelMenu, RankPopup;
    Ref<SceneObject> CarWashPrompt, CarWashLock, CarWashPopup, CarWash;
    Ref<SceneObject> AchievmentButton;  // spelled so in the scene
    Ref<SceneObject> AchievementAlert, AchievementMask;
    // What the two clips move: the object holding both halves, and how far up the lower half is
    // brought (world units).
    Ref<SceneObject> Town;
    float lowerMapShift = 10.8f;
    float slideSpeed = 24;  // world units a second

    bool showEffect = false;

    void UpdateMap();
    void MoveToBottomMap();
    void MoveToTopMap();
    void DisableAllLevels(bool disable);
    // The outline whose minigame the current rank unlocked last (outline 0 without a rank).
    SceneObject* NewestOutline() const;

    void Start() override;
    void Update() override;
    // A scene's controller: after the camera's holder has made the progress.
    int ExecutionOrder() const override { return StartOrder::kController; }

private:
    void Unlock(int index);
    void SetupDressUpTutorial();
    Routine TutorialRoutine();
    Routine ShowBubbleAgain();
    void UpdateOutlineMarkers();
    void PlayShimmer();
    bool shimmering = false;
    float slideTarget = 0;
};

// Turns the touch areas (2D colliders) of an object on or off.
void SetTouchAreas(SceneObject* obj, bool on);
