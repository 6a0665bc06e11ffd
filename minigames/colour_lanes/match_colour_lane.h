#pragma once
// A lane of the colour lanes: its queue of waiting cars, front first, and the waypoints that
// arriving cars drive to. The queue moves up by the lane's clips, named after its number.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MatchColour_Lane : public Component {
public:
    int LaneID = 0;
    std::vector<Ref<SceneObject>> LaneQueue;
    std::vector<Ref<SceneObject>> LanePoints;
    Ref<SceneObject> RealRoadMask, TopMask, BottomMask, LaneEndPoint;

    void AddToLaneQueue(SceneObject& toAdd);
    // Drops the front entry.
    void RemoveFromLane();
    // A car made from the car template is one of its children.
    bool isOccupied() const;
    // Brings the queue in after a car was added.
    Routine FirstSpawnMove();
    // Moves the queue up after the front car left.
    Routine MoveCars();

    void Start() override;
    void Update() override;

private:
    // Plays prefix + lane number on queue entry k, when there is one.
    void Call(size_t k, const char* prefix);
    void EnableFrontCollider();
    std::string occupiedLine, emptyLine;
    int loggedOccupied = -1;  // the state last written, none at first
};
