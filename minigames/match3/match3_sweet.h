#pragma once
// One sweet of the match-3 board: its kind and picture, its cell, its neighbour links (kept by
// the board) and its part in the chain the finger draws. The touch area stays the size of the
// cell; only the picture ("Look") grows when chosen and falls into place after a pop.
#include <string>
#include <vector>

#include "core/start_order.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class Match3_GamePlay;
class SpriteRenderer;

class Match3_Sweet : public Component {
public:
    bool isSpecial = false;
    bool isMegaSweet = false;
    int SweetID = 0;
    float x = 0, y = 0;
    bool isObjective = false;
    std::vector<SpritePtr> StandardSweets, SpecialSweets;
    Ref<Match3_Sweet> AboveSweet, LeftSweet, RightSweet, BelowSweet;
    std::string SpawnAnimation, InteractAnimation;
    bool selected = false;
    // What is scaled and moved (the touch area stays put), the picture in it, and the glow behind
    // a marked sweet.
    Ref<SceneObject> Look;
    Ref<SpriteRenderer> Picture;
    Ref<SceneObject> ObjectiveGlow;

    int ExecutionOrder() const override { return StartOrder::kPieces; }
    void Start() override;
    void Update() override;
    void OnTouchDown() override;
    void OnTouchOver() override;
    void OnTouchUp() override;

    // A random kind of StandardSweets, shown in its normal or special picture.
    void RandomiseSweet();
    // Shows kind k (its special picture when special or marked).
    void SetKind(int k);
    // Marks it as the sweet an objective asks for.
    void AssignAsObjective();
    // Joins the chain if it touches a chain sweet (or starts it).
    void SelectSweet();
    void DeselectSweet(int removeAt = 0);
    // Plays the named clip, or stops the clip for an empty name.
    void AnimationManager(const std::string& animName);
    // The picture starts this many cells above the sweet and falls to it.
    void Drop(float cells);
    // The sweet touches another (beside, above, below or corner to corner), by the board's links.
    bool Touches(const Match3_Sweet& other) const;
    float DropOffset() const { return dropOffset; }

    Match3_GamePlay* Board() const;

private:
    Routine SpawnAfterAFrame();
    void ShowPicture();
    void SetLookScale(float s);
    float dropOffset = 0;
};

// Marks the mega sweet template's object; the behaviour is Match3_Sweet's with isMegaSweet set.
class Match3_MegaSweet : public Component {};
