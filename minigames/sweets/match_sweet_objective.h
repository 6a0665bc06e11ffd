#pragma once
// An objective marker above the board: it picks a sweet on the board, shows its colour, and is
// done once that sweet pops. Markers beyond the difficulty's count stay locked behind a padlock.
#include "core/start_order.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MatchSweets_Manager;
class MatchSweet;

class MatchSweet_Objective : public Component {
public:
    Ref<MatchSweets_Manager> Manager;
    Ref<MatchSweet> thisSweetOnBoard;
    int thisObjectiveID = 1;
    Ref<SceneObject> Lock;
    bool isComplete = false;
    bool isLocked = false;

    // After the board and the sweets (see LevelManager_MatchSweets).
    int ExecutionOrder() const override { return StartOrder::kAfterBoard; }
    void Start() override;
    void Update() override;
    void GetObjectiveSweet();
    void UpdateSprite();
    void Complete();
};
