#pragma once
// One objective panel beside the match-3 board: the kind of sweet it asks for (no two panels ask
// for the same), a padlock while the difficulty leaves it closed, and a tick once its marked
// sweet has popped, which scores one for the level.
#include "core/start_order.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class Match3_GamePlay;

class Match3_Objective : public Component {
public:
    Ref<Match3_GamePlay> GameplayManager;
    Ref<SceneObject> Completed;
    Ref<SceneObject> Locked;
    bool isComplete = false;
    bool Unlocked = false;
    int SweetID = -1;  // -1: no kind (too few pictures in the board's list)

    // Chooses its kind before the board starts and marks sweets of it.
    int ExecutionOrder() const override { return StartOrder::kPieces; }
    void Start() override;

    void AssignObjective();
    void Lock();
    void Unlock();
    // Started on the board when its marked sweet pops.
    Routine Complete();

private:
    bool completing = false;
};
