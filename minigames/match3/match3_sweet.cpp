/*
 * Holds one sweet's part in the chain and its look on screen. Touches go straight to the board
 * found among the parents; SelectSweet then tests the neighbour links and adds the sweet to the
 * board's own SweetsSelected, so the chain lives there and not here. Scale, fall and rotation act
 * on Look alone, and the selected flag pairs each lift of the drawing order with one lowering.
 */
#include "minigames/match3/match3_sweet.h"

#include <algorithm>

#include "engine/clip_player.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "minigames/match3/match3_gameplay.h"

namespace {
constexpr float kChosenScale = 1.5f;
constexpr float kFallSpeed = 14;  // units a second
// A chosen sweet draws over its neighbours, which it overlaps a little.
constexpr int kChosenLift = 5;
}  // namespace

Match3_GamePlay* Match3_Sweet::Board() const { return GetComponentInParent<Match3_GamePlay>(); }

void Match3_Sweet::Start() {
    // A new sweet stays hidden until its clip brings it in, rather than flashing at full size.
    auto* clips = GetComponent<ClipPlayer>();
    // Hidden only when the clip really exists, since otherwise nothing would scale the sweet up
    // again.
    if (clips && !SpawnAnimation.empty() && clips->HasClip(SpawnAnimation)) SetLookScale(0);
    StartRoutine(SpawnAfterAFrame());
}

Routine Match3_Sweet::SpawnAfterAFrame() {
    co_await NextFrame{};
    // A sweet chosen during its first frame keeps its interact clip instead of having the spawn
    // clip started over it.
    if (selected) co_return;
    AnimationManager(SpawnAnimation);
}

void Match3_Sweet::Update() {
    if (dropOffset <= 0 || !Look) return;
    // Clamped so the picture lands exactly on the sweet: 0.1 left with a 0.02 s frame gives 0.1 -
    // 0.28, which becomes 0, and later frames return early.
    dropOffset = std::max(0.0f, dropOffset - kFallSpeed * Time::deltaTime);
    Look->transform.localPosition = {0, dropOffset, 0};
}

void Match3_Sweet::Drop(float cells) {
    // Adds to a fall still under way: half a cell left plus Drop(2) makes 2.5 cells.
    dropOffset += cells * Match3Rules::kCell;
    if (Look) Look->transform.localPosition = {0, dropOffset, 0};
}

void Match3_Sweet::RandomiseSweet() {
    if (StandardSweets.empty()) return;
    SetKind(Random::Range(0, static_cast<int>(StandardSweets.size())));
}

void Match3_Sweet::SetKind(int k) {
    SweetID = k;
    ShowPicture();
}

void Match3_Sweet::ShowPicture() {
    // SweetID indexes both lists, so a kind must have the same place in each; an index outside the
    // list leaves the old picture.
    const std::vector<SpritePtr>& pictures = isSpecial || isObjective ? SpecialSweets : StandardSweets;
    if (SweetID >= 0 && SweetID < static_cast<int>(pictures.size()) && Picture) Picture->sprite = pictures[static_cast<size_t>(SweetID)];
}

void Match3_Sweet::AssignAsObjective() {
    isObjective = true;
    ShowPicture();
    if (ObjectiveGlow) ObjectiveGlow->SetActive(true);
}

bool Match3_Sweet::Touches(const Match3_Sweet& other) const {
    for (const Ref<Match3_Sweet>* side : {&AboveSweet, &LeftSweet, &RightSweet, &BelowSweet})
        if (side->get() == &other) return true;
    // Corners are reached through the side neighbours: the sweet up and to the right is
    // RightSweet's AboveSweet.
    for (const Ref<Match3_Sweet>* side : {&RightSweet, &LeftSweet})
        if (Match3_Sweet* n = side->get())
            if (n->AboveSweet.get() == &other || n->BelowSweet.get() == &other) return true;
    return false;
}

void Match3_Sweet::SelectSweet() {
    Match3_GamePlay* board = Board();
    if (!board || board->InChain(*this)) return;
    auto& chain = board->SweetsSelected;
    // Touching any chain sweet is enough, not just the last one, so a chain may branch.
    if (!chain.empty() && std::none_of(chain.begin(), chain.end(), [this](const Ref<Match3_Sweet>& t) { return t && t->Touches(*this); }))
        return;
    selected = true;
    chain.emplace_back(*this);
    SetLookScale(kChosenScale);
    if (Picture) Picture->sortingOrder += kChosenLift;
    AnimationManager(InteractAnimation);
}

// Undoes the look and the flag only; the entry in SweetsSelected is left to the caller.
void Match3_Sweet::DeselectSweet(int /*removeAt*/) {
    // Tested before the flag is cleared, so a sweet that was never chosen doesn't sink below its
    // neighbours.
    if (selected && Picture) Picture->sortingOrder -= kChosenLift;
    SetLookScale(1);
    AnimationManager({});
    // The wiggle stops wherever it was.
    if (Look) Look->transform.localRotation = 0;
    selected = false;
}

void Match3_Sweet::AnimationManager(const std::string& animName) {
    auto* clips = GetComponent<ClipPlayer>();
    if (!clips) return;
    if (animName.empty()) clips->Stop();
    else clips->Play(animName);
}

void Match3_Sweet::SetLookScale(float s) {
    if (Look) Look->transform.localScale = {s, s, 1};
}

void Match3_Sweet::OnTouchDown() {
    if (Match3_GamePlay* board = Board()) board->PressOn(*this);
}

void Match3_Sweet::OnTouchOver() {
    if (Match3_GamePlay* board = Board()) board->PointerOver(*this);
}

void Match3_Sweet::OnTouchUp() {
    if (Match3_GamePlay* board = Board()) board->Release();
}
