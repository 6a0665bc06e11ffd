#pragma once
// The real colour lanes scene, driven by the finger through the Harness: a car is pressed where
// it stands and dragged onto a snap point of a road.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "minigames/colour_lanes/colour_lanes_scene.h"
#include "minigames/colour_lanes/level_manager_match_colour.h"
#include "minigames/colour_lanes/match_colour_car.h"
#include "minigames/colour_lanes/match_colour_lane.h"
#include "minigames/colour_lanes/match_colour_road.h"
#include "tests/core/level_fixture.h"

struct LanesFixture : LevelFixture {
    explicit LanesFixture(SlotSetup slot = {}) : LevelFixture(ActivityId::ColourLanes, ColourLanesScene::Build, slot) {}
    // The first frames deal the cars; the queues then drive in.
    void Deal() {
        h.Step();
        ASSERT_TRUE(h.RunUntil([this] { return level().CarsToSpawn == 0; }, 1));
        h.Advance(1.5f);
    }

    LevelManager_MatchColour& level() { return *SceneObject::Find("Level")->GetComponent<LevelManager_MatchColour>(); }
    MatchColour_Lane& lane(int i) { return *level().Lanes[static_cast<size_t>(i)]->GetComponent<MatchColour_Lane>(); }
    // The car at the front of a lane, or nullptr when the lane is empty.
    MatchColour_Car* Front(int i) {
        auto& queue = lane(i).LaneQueue;
        return queue.empty() || !queue.front() ? nullptr : queue.front()->GetComponent<MatchColour_Car>();
    }
    MatchColour_Road& RoadOf(int colour) {
        for (int i = 0; i < 4; ++i)
            for (auto* road : level().Lanes[static_cast<size_t>(i)]->GetComponentsInChildren<MatchColour_Road>())
                if (road->roadColour == colour) return *road;
        throw std::runtime_error("no road of colour " + std::to_string(colour));
    }
    // The lane a colour's road leads into.
    MatchColour_Lane& LaneOf(int colour) { return *RoadOf(colour).GetComponentInParent<MatchColour_Lane>(); }
    // Snap point k (0 at the road's start) of a colour's road.
    Vector2 SnapOf(int colour, int k = 1) {
        auto snaps = RoadOf(colour).sceneObject().GetComponentsInChildren<MatchColour_SnapPoint>();
        return Where(snaps.at(static_cast<size_t>(k))->sceneObject());
    }
    // The bare far end of a road, beyond its snap points.
    Vector2 FarEndOf(int colour) {
        Vector2 start = Where(RoadOf(colour).sceneObject());
        return {start.x + 8.2f, start.y};
    }
    static bool Touchable(const MatchColour_Car& car) {
        auto* c = car.GetComponent<Collider2D>();
        return c && c->enabled();
    }
    // Presses the car where it stands, drags to the point and lets go there unless asked not to.
    void Drag(MatchColour_Car& car, Vector2 to, bool release = true) {
        h.PressWorld(Where(car.sceneObject()));
        h.DragToWorld(to, 0.2f);
        h.Step();
        if (release) h.ReleaseWorld(to);
    }
    void Send(MatchColour_Car& car) { Drag(car, SnapOf(car.carColour)); }
    // A road of another colour than the car's.
    static int OtherColour(const MatchColour_Car& car) { return (car.carColour + 1) % kColourCount; }
    // A front car that can be touched, from any lane, or nullptr.
    MatchColour_Car* AnyFront() {
        for (int i = 0; i < 4; ++i)
            if (MatchColour_Car* car = Front(i); car && Touchable(*car)) return car;
        return nullptr;
    }
    // Sends front cars until none is left; answers how many were sent.
    int SendAll(float seconds = 60) {
        int sent = 0;
        h.RunUntil(
            [&] {
                if (level().Cars.empty()) return true;
                if (MatchColour_Car* car = AnyFront()) {
                    Send(*car);
                    ++sent;
                }
                return level().Cars.empty();
            },
            seconds);
        return sent;
    }
    std::string Counter() { return Widgets::GetText(level().CarCount.get()); }
};
