/*
 * Ties a marker to one random sweet: the marker copies the sweet's sprite, and the sweet links
 * back so that its pop can call Complete. The board's objective check then reads isComplete.
 */
#include "minigames/sweets/match_sweet_objective.h"

#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "minigames/sweets/match_sweet.h"
#include "minigames/sweets/match_sweets_manager.h"

namespace {
void ShowSprite(SceneObject& marker, SpritePtr sprite) {
    if (auto* image = marker.GetComponent<Image>()) image->sprite = std::move(sprite);
    else Widgets::SetSprite(&marker, std::move(sprite));
}
}  // namespace

void MatchSweet_Objective::Start() {
    // Reads a count that the board sets in its own Start, so the board must start first. With a
    // count of 4, markers 1 to 4 pick a sweet and marker 5 is locked.
    if (Manager && Manager->ObjectivesThisGame >= thisObjectiveID) GetObjectiveSweet();
    else isLocked = true;
}

void MatchSweet_Objective::Update() {
    if (Lock && Lock->activeSelf() != isLocked) Lock->SetActive(isLocked);
}

void MatchSweet_Objective::GetObjectiveSweet() {
    if (!Manager) return;
    auto& all = Manager->AllSweets;
    // Draws until a free sweet turns up; a board with none free leaves the marker without one
    // rather than drawing for ever.
    bool anyFree = false;
    for (auto& s : all)
        if (s && !s->isObjective) anyFree = true;
    if (!anyFree) return;
    MatchSweet* picked = nullptr;
    // Ends because the check above found at least one free sweet; taken sweets and empty entries
    // are simply drawn again.
    while (!picked) {
        MatchSweet* s = all[static_cast<size_t>(Random::Range(0, static_cast<int>(all.size())))].get();
        if (s && !s->isObjective) picked = s;
    }
    thisSweetOnBoard = Ref<MatchSweet>(*picked);
    ShowSprite(sceneObject(), picked->sprite());
    picked->isObjective = true;
    picked->thisObjective = Ref<MatchSweet_Objective>(*this);
}

void MatchSweet_Objective::UpdateSprite() {
    if (thisSweetOnBoard) ShowSprite(sceneObject(), thisSweetOnBoard->sprite());
}

void MatchSweet_Objective::Complete() {
    // Frees the sweet but keeps both links, so its next pop does not complete this marker again.
    if (thisSweetOnBoard) thisSweetOnBoard->isObjective = false;
    isComplete = true;
    if (auto* animator = GetComponent<Animator>()) animator->Play("ObjectivePulse");
}
