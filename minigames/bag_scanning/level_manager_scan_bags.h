#pragma once
// The luggage scanner: the child switches it on, is shown three things to look for, slides the
// bags through the window with the arrows, and presses the tick when the bag holding all three
// is on the screen. Enough right bags before the clock runs out win.
#include <array>
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_clip.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class ScanBags_Bag;

class LevelManager_ScanBags : public LevelManager {
public:
    // The position of the bag in the window; 0 before the first, up to TotalBagCount after the
    // named values.
    enum class Case { None = 0, Case1 = 1, Case2 = 2, Case3 = 3, Case4 = 4, Case5 = 5 };

    std::vector<Ref<ScanBags_Bag>> Bags;
    Ref<SceneObject> BagsGO;
    std::vector<Vector2> BagsPositions;
    int currentCase = static_cast<int>(Case::None);
    int TotalBagCount = 0;
    Ref<ScanBags_Bag> objective;
    int bagsCorrect = 0, BagsToGetCorrect = 0;
    bool moveBags = false;
    Ref<SceneObject> LeftArrow, RightArrow, OnBttn, Tick, Cross;
    Ref<SceneObject> ScanningArea1, ScanningArea2, ScanningArea2UI, GameUI, thisTimer;
    std::vector<Ref<SceneObject>> UIElements;
    Ref<SceneObject> Part1Prompt, Part2Prompt, TutText1, TutText2, TutText3, TutorialPopup;
    Ref<SceneObject> BaggedItem1, BaggedItem2, BaggedItem3, Item1, Item2, Item3, Square1, Square2, Square3;
    Ref<SceneObject> BagsCount;
    AudioClipPtr BttnPress, Correct, Incorrect;
    // Said after the scanner's beep in play (the tutorial's captions speak for themselves).
    AudioClipPtr FindLine;

    void Start() override;
    void Update() override;
    void CompleteLevel(int stars) override;

    void MachineOn();
    void NextCase();
    void PreviousCase();
    void ConfirmSelection();
    void PickNewObjective();
    void AssignSearchForItems(SpritePtr a, SpritePtr b, SpritePtr c);
    void UpdateCases();
    void ActivateArea(const Ref<SceneObject>& area, bool on);

    Routine SwapBagItems();
    Routine ShowYourTurnText();
    Routine WaitForLevelComplete();
    Routine TransitionOutOfTutorial();
    Routine TutTextRoutine();

    // The bag at a 1-based row position, or nullptr.
    ScanBags_Bag* BagAt(int position) const;
    // The objective bag's 1-based row position (0 for none).
    int ObjectivePosition() const;
    // How many rotations of the window's pictures run at once.
    int Rotations() const { return rotations; }

private:
    void ShowInWindow(const ScanBags_Bag& bag, const std::array<int, 3>& order);
    void Marker(const Ref<SceneObject>& marker);
    int rotations = 0;
    bool timeUpHidden = false;
};
