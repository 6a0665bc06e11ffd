/*
 * Gives a panel its kind, opens or closes its padlock and ticks it off when its sweet pops. Start
 * draws a picture from the board's shared ObjectiveSweets list, the board then unlocks panels by
 * difficulty, and its MatchPop starts Complete, which scores one point on the level.
 */
#include "minigames/match3/match3_objective.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "engine/audio_source.h"
#include "engine/clip_player.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "minigames/match3/level_manager_match3.h"
#include "minigames/match3/match3_gameplay.h"

void Match3_Objective::Start() { AssignObjective(); }

void Match3_Objective::AssignObjective() {
    Match3_GamePlay* board = GameplayManager.get();
    if (!board) {
        Log::Error("Match3_Objective: \"{}\" has no board to take its kind from", name());
        return;
    }
    auto& pictures = board->ObjectiveSweets;
    // Drawn until a kind still free turns up; with none left it would draw for ever.
    if (std::none_of(pictures.begin(), pictures.end(), [](const SpritePtr& p) { return p != nullptr; })) {
        Log::Error("Match3_Objective: no kind is left for \"{}\": the board has fewer objective pictures than panels", name());
        return;
    }
    int k = 0;
    do k = Random::Range(0, static_cast<int>(pictures.size()));
    while (!pictures[static_cast<size_t>(k)]);
    SweetID = k;
    if (auto* image = GetComponent<Image>()) image->sprite = pictures[static_cast<size_t>(k)];
    // Blanked rather than erased, so other panels cannot draw it and the remaining indices still
    // equal the sweets' kinds.
    pictures[static_cast<size_t>(k)] = nullptr;
}

void Match3_Objective::Unlock() {
    if (Locked) Locked->SetActive(false);
    Unlocked = true;
}

void Match3_Objective::Lock() {
    if (Locked) Locked->SetActive(true);
    Unlocked = false;
}

Routine Match3_Objective::Complete() {
    // Completion happens once: a shown tick, a pending completion or a finished one ends the call
    // here, before it can score.
    if ((Completed && Completed->activeSelf()) || completing || isComplete) co_return;
    // Two pops in one frame must not score it twice while the tick is still to show.
    completing = true;
    // The panel may be destroyed during the wait, so it is checked through a reference before its
    // members are touched.
    Ref<Match3_Objective> self(this);
    co_await NextFrame{};
    if (!self) co_return;
    isComplete = true;
    Match3_GamePlay* board = GameplayManager.get();
    if (LevelManager_Match3* level = board ? board->Level() : nullptr) level->AddScore(1);
    if (Completed) Completed->SetActive(true);
    if (auto* clips = GetComponent<ClipPlayer>()) clips->Play();
    if (board && board->ObjectiveSound && !SoundManager::SfxMuted())
        if (auto* source = board->GetComponent<AudioSource>()) source->PlayOneShot(board->ObjectiveSound);
}
