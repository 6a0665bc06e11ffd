#pragma once
// The hidden items level: a picture shows the thing to find in the cupboard; the child drags it
// into the box. Each find refreshes the cupboard and picks the next thing; 3, 6 or 9 finds win
// before the time runs out. The tutorial shows a hand dropping a wrong thing and a right one.
#include <map>
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_clip.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class HI_Item;
class HI_Spawner;
class Collider2D;

class LevelManager_HiddenItems : public LevelManager {
public:
    LevelManager_HiddenItems() { useTimer = true; }

    std::vector<Ref<SceneObject>> Spawners;
    std::vector<Ref<HI_Spawner>> SpawnedItems;
    std::vector<Ref<HI_Item>> HiddenItems;
    std::vector<Ref<HI_Item>> WrongSelections;
    int ItemsHidden = 0, ItemsHiddenBase = 0, ItemsFound = 0;
    Ref<SceneObject> HiddenItem;
    Ref<SceneObject> BackgroundFlash;
    Ref<Collider2D> CupboardCollider;
    Ref<SceneObject> Count;
    Ref<SceneObject> TutorialGO, tutorialHand, Cross, Tick, Mask, TutText1, TutText2, TutText3, TutorialPopup;
    AudioClipPtr Line1, Line2;
    std::vector<Ref<SceneObject>> ObjectsToDisableForTutorial;
    bool NoWrong = true;
    bool changing = false;
    // The spoken name of each thing ("Find the teddy!"), by its picture.
    std::map<const Sprite*, AudioClipPtr> FindLines;

    void Start() override;
    void Update() override;
    void CompleteLevel(int stars) override;

    void FoundObject(HI_Item& item);
    Routine PickNewHiddenItem();
    Routine InitCompletionScreen();
    Routine ShowYourTurnText();
    Routine TutorialMode();
    void CycleToFindNewItems();

    // Sets the flashing background's speed (1 at rest, faster while a thing is held).
    void SetFlashSpeed(float speed);
    // The drop box and the cupboard take things while the cupboard's touch area is on.
    bool CupboardOpen() const;

private:
    void DrawTargets(int count);
    void ShowTarget(HI_Item& target);
    bool firstTargetShown = false;
};
