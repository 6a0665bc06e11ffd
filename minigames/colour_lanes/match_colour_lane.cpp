/*
 * Keeps the waiting cars in LaneQueue, front first, and moves them up by clips played on the cars
 * themselves, one after another from the front. The front car's collider goes on as its clip
 * starts, which makes it touchable. RemoveFromLane has to run before MoveCars, since MoveCars
 * takes entry 0 as the car coming to the front.
 */
#include "minigames/colour_lanes/match_colour_lane.h"

#include <string>

#include "engine/clip_player.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"

void MatchColour_Lane::Start() {
    occupiedLine = name() + " - True";
    emptyLine = name() + " - False";
}

// Written when it changes: a line every frame for each lane would fill the log file within a
// minute or two and push out everything else in it.
void MatchColour_Lane::Update() {
    const int occupied = isOccupied() ? 1 : 0;
    if (occupied == loggedOccupied) return;
    loggedOccupied = occupied;
    Log::Write(LogLevel::Info, occupied ? occupiedLine : emptyLine);
}

void MatchColour_Lane::AddToLaneQueue(SceneObject& toAdd) { LaneQueue.emplace_back(toAdd); }

void MatchColour_Lane::RemoveFromLane() {
    if (!LaneQueue.empty()) LaneQueue.erase(LaneQueue.begin());
}

bool MatchColour_Lane::isOccupied() const { return transform().Find("Car(Clone)") != nullptr; }

void MatchColour_Lane::Call(size_t k, const char* prefix) {
    // The queue may have changed during a wait, so the entry is checked again at each call.
    if (LaneQueue.size() <= k || !LaneQueue[k]) return;
    // LaneID counts from 0 and the clips from 1: lane 0 plays First_Lane1 on its front car.
    if (auto* clips = LaneQueue[k]->GetComponent<ClipPlayer>()) clips->Play(prefix + std::to_string(LaneID + 1));
}

void MatchColour_Lane::EnableFrontCollider() {
    if (LaneQueue.empty() || !LaneQueue.front()) return;
    if (auto* collider = LaneQueue.front()->GetComponent<Collider2D>()) collider->SetEnabled(true);
}

Routine MatchColour_Lane::FirstSpawnMove() {
    EnableFrontCollider();
    Call(0, "First_Lane");
    co_await WaitSeconds{0.25f};
    Call(1, "Second_Lane");
    co_await WaitSeconds{0.25f};
    Call(2, "Third_Lane");
}

Routine MatchColour_Lane::MoveCars() {
    if (LaneQueue.empty()) {
        co_await WaitSeconds{0.5f};
        co_return;
    }
    EnableFrontCollider();
    Call(0, "SecondToFirst_Lane");
    co_await WaitSeconds{0.25f};
    Call(1, "SecondToThird_Lane");
    co_await WaitSeconds{0.25f};
    Call(2, "Third_Lane");
    co_await WaitSeconds{0.5f};
}
