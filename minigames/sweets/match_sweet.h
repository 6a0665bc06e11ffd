#pragma once
// One sweet on the board. The child drags across touching sweets of one colour; the sweet joins
// or leaves the chain as the finger passes, and when popped it is recycled above its column and
// falls back in under gravity with a new colour. Neighbours and resting are found by short rays.
#include <string>
#include <vector>

#include "core/start_order.h"
#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class MatchSweets_Manager;
class MatchSweet_Objective;
class SpriteRenderer;
class AudioSource;

class MatchSweet : public Component {
public:
    std::vector<SpritePtr> Sweets;
    std::vector<SpritePtr> StripedVariations;
    std::vector<SpritePtr> SweetMasks;
    bool isTutorialSweet = false;
    bool Selected = false;
    Ref<SceneObject> SelectedEffect;
    AudioClipPtr SelectedSoundEffect, ObjectivePopSoundEffect, MegaSweetPopSoundEffect, PopSoundEffect;
    Prefab PopEffect, ObjectivePopEffect;
    Ref<SceneObject> Mask;  // shows SweetMasks[i] behind an objective sweet
    bool isSettled = false;
    bool isMegaSweet = false;
    bool isObjective = false;
    Ref<SceneObject> ObjectiveSprite;
    int ColumnPosition = 0;
    Ref<SceneObject> SweetRight, SweetLeft, SweetUp, SweetDown;
    SpritePtr MegaSweetSprite;
    Ref<MatchSweet_Objective> thisObjective;
    bool hasBeenEffected = false;
    bool changed = false;

    // Sweets pick their colours before the board and the markers start (the markers copy them).
    int ExecutionOrder() const override { return StartOrder::kPieces; }
    void Start() override;
    void Update() override;
    void OnTouchDown() override;
    void OnTouchOver() override;
    void OnTouchExit() override;
    void OnTouchUp() override;

    void ResetSweet();
    void ResetAsMegaSweet();
    void ResetSweetForBoard();
    void TellAboveSweetToFall();
    bool Check_Below();
    void CheckSurroundingSweets();
    void PickRandomSprite();

    bool isNeighborOfSelectedSweet() const;
    bool isDiagonalOfSelectedSweet() const;
    bool isNeighborOfSpecificSweet(const MatchSweet& sweet) const;
    bool isDiagonalOfSpecificSweet(const MatchSweet& sweet) const;
    int FirstNonMegaSweet() const;
    bool isAllSelectionMegasweets() const;

    SpritePtr sprite() const;
    void SetSprite(SpritePtr sprite);
    // The colour index of the current sprite in Sweets, or -1 (a mega sweet).
    int ColourIndex() const;
    MatchSweets_Manager* Manager() const;
    static MatchSweet* Of(const Ref<SceneObject>& object);

private:
    void AddToChain();
    void ShortenChainTo(MatchSweet& sweet);
    void PlayOnce(const AudioClipPtr& clip);
    void SpawnEffect(const Prefab& effect);
    void Pop(bool objective);
    void Lift(float localY);
    void UpdateLooks();
    void UpdateTouchGate();
    void UpdateBody();
    Ref<SceneObject> Probe(float dx, float dy, float dirX, float dirY, float length) const;
    SpriteRenderer* Renderer() const;
    AudioSource* Audio() const;
};
