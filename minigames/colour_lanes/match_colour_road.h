#pragma once
// A coloured road of the colour lanes, whose touch area takes the end of a trail, and the snap
// points along it where the trail may end. A road belongs to the lane it leads into (its nearest
// MatchColour_Lane ancestor); its sign ("Mask") slides to where the trail ends.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class MatchColour_Road : public Component {
public:
    int roadColour = 0;
    Ref<SceneObject> Mask;
    float MaskOffset = 0;
    Ref<SceneObject> endOfLane;

    void MoveMask(float positionX, float Offset);

    void Update() override;
    void OnTouchEnter() override;
    void OnTouchExit() override;
};

class MatchColour_SnapPoint : public Component {
public:
    Ref<SceneObject> thisRoad;

    void OnTouchEnter() override;
    void OnTouchExit() override;
};

// The road's tint for a colour.
Color RoadColour(int colour);
