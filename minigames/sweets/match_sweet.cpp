/*
 * Runs a sweet's cycle: it falls until a ray finds the floor or a resting sweet below, locks to
 * that row, joins or leaves the dragged chain, and is lifted above the rows again when it pops.
 * The chain itself lives in the board's Selection, which the touch handlers edit and the touch
 * gate reads. Lifting the finger starts the board's ConfirmSelection, which calls ResetSweet or
 * ResetAsMegaSweet on the chained sweets. Both clear isSettled, so the following updates look for
 * support again.
 */
#include "minigames/sweets/match_sweet.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/sweets/match_sweet_objective.h"
#include "minigames/sweets/match_sweets_manager.h"
#include "minigames/sweets/sweet_rules.h"

namespace {
bool HasControl() { return GameManager::instance && GameManager::instance->playerHasControl; }
void Show(const Ref<SceneObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
bool Showing(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
}  // namespace

MatchSweet* MatchSweet::Of(const Ref<SceneObject>& object) { return object ? object->GetComponent<MatchSweet>() : nullptr; }
MatchSweets_Manager* MatchSweet::Manager() const { return GetComponentInParent<MatchSweets_Manager>(); }
SpriteRenderer* MatchSweet::Renderer() const { return GetComponent<SpriteRenderer>(); }
AudioSource* MatchSweet::Audio() const { return GetComponent<AudioSource>(); }

SpritePtr MatchSweet::sprite() const {
    auto* r = Renderer();
    return r ? r->sprite : nullptr;
}
void MatchSweet::SetSprite(SpritePtr s) {
    if (auto* r = Renderer()) r->sprite = std::move(s);
}
int MatchSweet::ColourIndex() const {
    SpritePtr s = sprite();
    for (size_t i = 0; i < Sweets.size(); ++i)
        if (Sweets[i] == s) return static_cast<int>(i);
    return -1;
}

void MatchSweet::Start() {
    if (!isTutorialSweet) PickRandomSprite();
}

// Draws an index below the number of sprites, so the old colour can come up again. The same index
// picks the mask, and UpdateLooks uses it for the stripes, so Sweets, SweetMasks and
// StripedVariations must list their colours in the same order.
void MatchSweet::PickRandomSprite() {
    if (Sweets.empty()) return;
    int i = Random::Range(0, static_cast<int>(Sweets.size()));
    SetSprite(Sweets[static_cast<size_t>(i)]);
    if (Mask && static_cast<size_t>(i) < SweetMasks.size())
        if (auto* r = Mask->GetComponent<SpriteRenderer>()) r->sprite = SweetMasks[static_cast<size_t>(i)];
}

void MatchSweet::Update() {
    UpdateLooks();
    UpdateTouchGate();
    UpdateBody();
    auto* board = Manager();
    // The links are not refreshed here during a drag, so the chain tests and the touch gate go on
    // using the neighbours already found.
    if (board && !board->SelectionMode) CheckSurroundingSweets();
}

void MatchSweet::UpdateLooks() {
    if (sprite() != MegaSweetSprite && ObjectiveSprite) {
        int k = ColourIndex();
        if (k >= 0 && static_cast<size_t>(k) < StripedVariations.size())
            if (auto* r = ObjectiveSprite->GetComponent<SpriteRenderer>()) r->sprite = StripedVariations[static_cast<size_t>(k)];
    }
    auto* own = Renderer();
    // The changed flag lets this swap run once instead of on each frame. The branch below gives
    // the sweet its own renderer back once its marker is complete.
    if (isObjective && !changed) {
        Show(ObjectiveSprite, true);
        if (own) own->SetEnabled(false);
        changed = true;
    } else if (!isObjective && Showing(ObjectiveSprite)) {
        Show(ObjectiveSprite, false);
        if (own) own->SetEnabled(true);
    }
    bool markerLocked = thisObjective && thisObjective->isLocked;
    if (isObjective && thisObjective && !markerLocked && Mask && !Mask->activeSelf()) Show(Mask, true);
    else if (!isObjective && Showing(Mask)) Show(Mask, false);
    if (markerLocked) Show(Mask, false);

    auto* animator = GetComponent<Animator>();
    if (animator && isObjective && !animator->IsInState("Objectives")) animator->Play("Objectives");
    Show(SelectedEffect, Selected);
    if (animator) animator->SetBool("Selected", Selected);
}

// While a drag has a chain, a settled sweet stays touchable only if it is beside or diagonal to
// the last one, or already in the chain so that the child can go back. OnTouchOver accepts a
// neighbour of any chained sweet, so this gate is what ties the next step to the chain's end.
// Without a drag, or with an empty chain, the area is switched back on.
void MatchSweet::UpdateTouchGate() {
    auto* area = GetComponent<Collider2D>();
    auto* board = Manager();
    if (!area || !board) return;
    bool off = false;
    if (board->SelectionMode && isSettled && !board->Selection.empty()) {
        MatchSweet* last = board->LastSelected();
        off = last && !isDiagonalOfSpecificSweet(*last) && !isNeighborOfSpecificSweet(*last) && !board->InSelection(*this);
    }
    if (area->enabled() == off) area->SetEnabled(!off);
}

// A settled sweet is put at its row's exact height on each frame and keeps its x: row 3 gives
// -8.85 + 1.8 * 2 = -5.25. An unsettled one stays dynamic until Check_Below succeeds; its body
// turns static in that same frame and the exact height follows on the next.
void MatchSweet::UpdateBody() {
    auto* body = GetComponent<Rigidbody2D>();
    bool rests = isSettled;
    if (isSettled) {
        // A sweet that rests outside the rows (the end-of-level clearing leaves them above the
        // board) stays where it is.
        if (SweetRules::IsRow(ColumnPosition)) {
            Vector3 p = transform().localPosition;
            transform().localPosition = {p.x, SweetRules::RowHeight(ColumnPosition), 0};
        }
    } else {
        rests = Check_Below();
    }
    BodyType want = rests ? BodyType::Static : BodyType::Dynamic;
    if (body && body->bodyType() != want) body->SetBodyType(want);
}

// Rays see the board as the last physics step left it (each step syncs moved transforms first):
// syncing before each of a sweet's rays made the board's frame grow with the square of its sweets.
Ref<SceneObject> MatchSweet::Probe(float dx, float dy, float dirX, float dirY, float length) const {
    Vector3 p = transform().Position();
    RaycastHit2D hit = Physics2D::Raycast({p.x + dx, p.y + dy}, {dirX, dirY}, length);
    return hit ? Ref<SceneObject>(*hit.sceneObject()) : Ref<SceneObject>();
}

// Each ray covers 1 to 2 units from the centre. A hit without the Sweet tag counts as no
// neighbour, so a link holds a tagged sweet or nothing.
void MatchSweet::CheckSurroundingSweets() {
    using SweetRules::kNeighbourProbe;
    using SweetRules::kProbeOffset;
    auto sweetOrNone = [](Ref<SceneObject> o) { return o && o->CompareTag("Sweet") ? o : Ref<SceneObject>(); };
    SweetRight = sweetOrNone(Probe(kProbeOffset, 0, 1, 0, kNeighbourProbe));
    SweetLeft = sweetOrNone(Probe(-kProbeOffset, 0, -1, 0, kNeighbourProbe));
    SweetUp = sweetOrNone(Probe(0, kProbeOffset, 0, 1, kNeighbourProbe));
    SweetDown = sweetOrNone(Probe(0, -kProbeOffset, 0, -1, kNeighbourProbe));
}

// More than a query: on success it also sets isSettled and the row. A sweet that is still falling
// gives no support, so a column settles from the bottom up. On a "Column " object the row is 1; on
// a sweet resting in row 2 it is 3.
bool MatchSweet::Check_Below() {
    Ref<SceneObject> hit = Probe(0, -SweetRules::kProbeOffset, 0, -1, SweetRules::kRestProbe);
    if (!hit) return false;
    if (hit->CompareTag("Sweet")) {
        MatchSweet* below = Of(hit);
        if (!below || !below->isSettled) return false;
        isSettled = true;
        ColumnPosition = below->ColumnPosition + 1;
        return true;
    }
    if (hit->name().starts_with("Column ")) {
        ColumnPosition = 1;
        isSettled = true;
        return true;
    }
    return false;
}

// Climbs the column by recursion and unsettles each resting sweet it finds, stopping where the ray
// meets a gap or a sweet already falling. Those sweets then look for support in their own Update.
void MatchSweet::TellAboveSweetToFall() {
    Ref<SceneObject> hit = Probe(0, SweetRules::kProbeOffset, 0, 1, SweetRules::kRestProbe);
    if (hit && hit->CompareTag("Sweet"))
        if (MatchSweet* above = Of(hit); above && above->isSettled) {
            above->TellAboveSweetToFall();
            above->isSettled = false;
        }
    CheckSurroundingSweets();
}

// Reads the links stored on s, not this sweet's own, so the answer is as fresh as the last probe s
// made.
bool MatchSweet::isNeighborOfSpecificSweet(const MatchSweet& s) const {
    for (auto* o : {&s.SweetLeft, &s.SweetDown, &s.SweetUp, &s.SweetRight})
        if (Of(*o) == this) return true;
    return false;
}

// Reaches the corner through the sweet left or right of s, then one up or down from there. A
// corner therefore counts only when a sweet stands beside s to link the two.
bool MatchSweet::isDiagonalOfSpecificSweet(const MatchSweet& s) const {
    for (auto* side : {&s.SweetRight, &s.SweetLeft})
        if (MatchSweet* n = Of(*side))
            if (Of(n->SweetUp) == this || Of(n->SweetDown) == this) return true;
    return false;
}

bool MatchSweet::isNeighborOfSelectedSweet() const {
    auto* board = Manager();
    if (!board) return false;
    return std::any_of(board->Selection.begin(), board->Selection.end(),
                       [this](const Ref<MatchSweet>& s) { return s && isNeighborOfSpecificSweet(*s); });
}

bool MatchSweet::isDiagonalOfSelectedSweet() const {
    auto* board = Manager();
    if (!board) return false;
    return std::any_of(board->Selection.begin(), board->Selection.end(),
                       [this](const Ref<MatchSweet>& s) { return s && isDiagonalOfSpecificSweet(*s); });
}

// Finds the sweet that sets the chain's colour. The result is also 0 when there is none, so the
// caller must make sure the chain is not empty before using it as an index.
int MatchSweet::FirstNonMegaSweet() const {
    auto* board = Manager();
    if (!board) return 0;
    for (size_t i = 0; i < board->Selection.size(); ++i)
        if (board->Selection[i] && !board->Selection[i]->isMegaSweet) return static_cast<int>(i);
    return 0;
}

// An empty chain counts as all mega, since all_of is true for an empty range; OnTouchOver handles
// that case before asking.
bool MatchSweet::isAllSelectionMegasweets() const {
    auto* board = Manager();
    if (!board) return true;
    return std::all_of(board->Selection.begin(), board->Selection.end(), [](const Ref<MatchSweet>& s) { return s && s->isMegaSweet; });
}

void MatchSweet::PlayOnce(const AudioClipPtr& clip) {
    if (SoundManager::SfxMuted() || !clip) return;
    if (auto* a = Audio()) a->PlayOneShot(clip);
}

void MatchSweet::OnTouchDown() {
    auto* board = Manager();
    if (board && HasControl()) board->SelectionMode = true;
}

void MatchSweet::OnTouchOver() {
    auto* board = Manager();
    // hasBeenEffected is set when the sweet joins and cleared when the finger leaves it, so one
    // visit cannot act twice.
    if (!board || !board->SelectionMode || hasBeenEffected || board->InTutorial()) return;
    auto& chain = board->Selection;
    if (chain.empty()) {
        chain.emplace_back(*this);
        PlayOnce(SelectedSoundEffect);
        hasBeenEffected = true;
        Selected = true;
        return;
    }
    if (!isNeighborOfSelectedSweet() && !isDiagonalOfSelectedSweet()) return;
    bool inChain = board->InSelection(*this);
    // A sweet joins if it matches the first ordinary sweet, if it is the chain's first mega sweet,
    // or if it is ordinary and only a mega sweet came before, when no colour is set yet. In red,
    // mega, red the last one is compared with index 0; in mega, red, red it is compared with index
    // 1.
    MatchSweet* first = chain[static_cast<size_t>(FirstNonMegaSweet())].get();
    bool sameColour = first && sprite() == first->sprite() && !inChain && !isMegaSweet;
    bool firstMega = isMegaSweet && !board->DoesSelectionContainMegaSweet() && !inChain;
    bool afterLoneMega = isAllSelectionMegasweets() && !inChain && !isMegaSweet;
    if (sameColour || firstMega || afterLoneMega) {
        AddToChain();
    } else if (Selected) {
        ShortenChainTo(*this);
    }
}

// Uses the board without a test, so the caller must have checked it. The pitch goes back to 1
// because an earlier pop may have raised it.
void MatchSweet::AddToChain() {
    Manager()->Selection.emplace_back(*this);
    if (auto* a = Audio()) a->SetPitch(1);
    PlayOnce(SelectedSoundEffect);
    hasBeenEffected = true;
    Selected = true;
}

// Keeps the chain up to and including the given sweet. With A, B, C, D and a return to B, keep is
// 1, so D and then C leave. Removing from the end keeps the lower indices valid.
void MatchSweet::ShortenChainTo(MatchSweet& sweet) {
    auto& chain = Manager()->Selection;
    int keep = Manager()->IndexInSelection(sweet);
    for (int n = static_cast<int>(chain.size()) - 1; n > keep; --n) {
        MatchSweet* leaving = chain[static_cast<size_t>(n)].get();
        if (leaving) {
            if (!SoundManager::SfxMuted() && SelectedSoundEffect)
                if (auto* a = leaving->Audio()) a->PlayOneShot(SelectedSoundEffect);
            leaving->Selected = false;
        }
        chain.erase(chain.begin() + n);
    }
}

void MatchSweet::OnTouchExit() { hasBeenEffected = false; }

void MatchSweet::OnTouchUp() {
    auto* board = Manager();
    if (!board) return;
    // Only a drag the press began is confirmed: a release while the last chain is still popping
    // would otherwise pop and score that chain a second time.
    if (!board->SelectionMode) return;
    board->SelectionMode = false;
    board->StartRoutine(board->ConfirmSelection());
}

// The copy becomes a sibling of the sweet, not its child, so it stays where the pop happened when
// the sweet is lifted away.
void MatchSweet::SpawnEffect(const Prefab& effect) {
    if (!effect) return;
    Transform* parent = transform().Parent();
    SceneObject& copy = Instantiate(effect, parent);
    copy.transform.localPosition = transform().localPosition;
}

// An objective sweet completes its marker and bursts in its own way; any other sweet just pops.
void MatchSweet::Pop(bool objective) {
    // The caller must have checked thisObjective. Complete also clears isObjective, so a later pop
    // of this sweet takes the plain path.
    if (objective) {
        thisObjective->Complete();
        PlayOnce(ObjectivePopSoundEffect);
        SpawnEffect(ObjectivePopEffect);
    } else {
        PlayOnce(PopSoundEffect);
        SpawnEffect(PopEffect);
    }
}

void MatchSweet::Lift(float localY) {
    // Must come before the move: the ray starts at the sweet's present place, and from the new
    // height it would miss the sweets that rested on this one and leave them hanging.
    TellAboveSweetToFall();
    Selected = false;
    isMegaSweet = false;
    isSettled = false;
    // Row 0 fails IsRow, so the sweet belongs to no row until Check_Below gives it one.
    ColumnPosition = 0;
    transform().localPosition = {transform().localPosition.x, localY, 0};
}

// The order matters: the pitch is set before Pop plays its sound, the effect spawns before Lift
// moves the sweet, and isMegaSweet is read before Lift clears it. The chain must still be in
// Selection, because its length gives the pitch: 3 sweets give 1, 6 give 1 + 0.05 * 6 = 1.3.
void MatchSweet::ResetSweet() {
    auto* board = Manager();
    if (auto* a = Audio()) a->SetPitch(SweetRules::PopPitch(board ? board->Selection.size() : 0));
    Pop(isObjective && thisObjective && !thisObjective->isLocked);
    if (auto* animator = GetComponent<Animator>()) animator->Play("New State");
    if (isMegaSweet) PlayOnce(MegaSweetPopSoundEffect);
    Lift(SweetRules::kRecycleHeight);
    PickRandomSprite();
    CheckSurroundingSweets();
}

void MatchSweet::ResetAsMegaSweet() {
    Pop(isObjective && thisObjective);
    Lift(SweetRules::kRecycleHeight);
    // Set after Lift, which clears the flag. No colour is drawn here; the mega sprite takes its
    // place.
    isMegaSweet = true;
    SetSprite(MegaSweetSprite);
    CheckSurroundingSweets();
}

// The board calls this on all its sweets, so none has to tell the one above to fall. The equal
// lift keeps their spacing: row 1 goes from -8.85 to 3.15 and row 2 from -7.05 to 4.95. A mega
// sweet keeps its sprite, and an objective sweet stays marked under its new colour.
void MatchSweet::ResetSweetForBoard() {
    SpawnEffect(PopEffect);
    Vector3 p = transform().localPosition;
    transform().localPosition = {p.x, p.y + SweetRules::kShuffleLift, 0};
    isSettled = false;
    Selected = false;
    ColumnPosition = 0;
    if (!isMegaSweet) PickRandomSprite();
    CheckSurroundingSweets();
}
