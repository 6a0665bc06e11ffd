/*
 * Tints each road with its colour and tells the level, through its curHighlightedRoad, which road
 * the finger is on. A snap point also stores itself as endPointTest and slides its road's sign to
 * its own x while a car is selected; when the finger leaves, the sign goes back to x 0. The level
 * is looked up on each touch, and without one the touch does nothing.
 */
#include "minigames/colour_lanes/match_colour_road.h"

#include "engine/render/sprite_renderer.h"
#include "minigames/colour_lanes/level_manager_match_colour.h"
#include "minigames/colour_lanes/match_colour_car.h"

Color RoadColour(int colour) {
    switch (colour) {
        case Blue: return {0, 0, 1, 1};
        // Channels above 1 are clamped when drawn: full magenta.
        case Pink: return {255, 0, 255, 1};
        case Red: return {1, 0, 0, 1};
        case Yellow: return {1, 0.92156863f, 0.015686275f, 1};
        default: return Color::White();
    }
}

void MatchColour_Road::Update() {
    // Outside 0 to 3 the sprite keeps the tint it has; RoadColour's white default is not reached
    // from here.
    if (roadColour < 0 || roadColour >= kColourCount) return;
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->color = RoadColour(roadColour);
}

void MatchColour_Road::MoveMask(float positionX, float Offset) {
    if (Mask) Mask->transform.localPosition = {positionX + Offset, transform().localPosition.y, 0};
}

void MatchColour_Road::OnTouchEnter() {
    LevelManager_MatchColour* level = MatchColour_Car::Level();
    if (!level) return;
    if (level->currentTrail) {
        level->curHighlightedRoad = sceneObject();
    } else {
        // Touching a road instead of drawing to it spoils the no-mistakes feat.
        level->noWrongSelections = false;
        level->curHighlightedRoad.reset();
    }
}

void MatchColour_Road::OnTouchExit() {
    if (LevelManager_MatchColour* level = MatchColour_Car::Level()) level->curHighlightedRoad.reset();
}

void MatchColour_SnapPoint::OnTouchEnter() {
    LevelManager_MatchColour* level = MatchColour_Car::Level();
    if (!level) return;
    level->endPointTest = sceneObject();
    level->curHighlightedRoad = thisRoad;
    if (!level->selectedCar || !thisRoad) return;
    if (auto* road = thisRoad->GetComponent<MatchColour_Road>()) road->MoveMask(transform().Position().x, road->MaskOffset);
}

void MatchColour_SnapPoint::OnTouchExit() {
    LevelManager_MatchColour* level = MatchColour_Car::Level();
    // After the road's own exit has cleared curHighlightedRoad, the sign stays where it is.
    if (!level || !level->curHighlightedRoad) return;
    auto* highlighted = level->curHighlightedRoad->GetComponent<MatchColour_Road>();
    auto* own = thisRoad ? thisRoad->GetComponent<MatchColour_Road>() : nullptr;
    if (!highlighted || !highlighted->Mask) return;
    Transform& mask = highlighted->Mask->transform;
    // The height comes from the sign of this snap point's own road, or stays unchanged without
    // one.
    float y = own && own->Mask ? own->Mask->transform.Position().y : mask.Position().y;
    mask.SetPosition({0, y, mask.Position().z});
}
