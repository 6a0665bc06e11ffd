/*
 * Takes the character to find from its idle pulse to the end of the level. The first tap stops the
 * level's clock and starts a routine, which waits out a second pulse and then hands over to the
 * level manager.
 */
#include "minigames/cctv/cctv_objective.h"

#include "audio/sound_manager.h"
#include "core/widgets.h"
#include "engine/ui/slider.h"
#include "minigames/cctv/level_manager_cctv.h"

void CCTV_Objective::Start() { Clips::Play(&sceneObject(), "CCTVPulse2"); }

void CCTV_Objective::OnTouchDown() {
    auto* level = LevelManager_CCTV::Of(*this);
    // Found once: a second tap during the pulse changes nothing.
    if (!level || found) return;
    found = true;
    if (!SoundManager::SfxMuted()) PlayOnce(level->GetComponent<AudioSource>(), level->FoundDog);
    level->useTimer = false;
    StartRoutine(FoundObjective());
}

Routine CCTV_Objective::FoundObjective() {
    auto* level = LevelManager_CCTV::Of(*this);
    if (!level) co_return;
    if (!SoundManager::SfxMuted()) PlayOnce(level->GetComponent<AudioSource>(), level->FoundDog);
    // With the bar hidden, the view cannot be slid away during the pulse.
    if (level->Slider) level->Slider->sceneObject().SetActive(false);
    Clips::Play(&sceneObject(), "CCTVPulse");
    co_await WaitSeconds{Clips::Length(&sceneObject(), "CCTVPulse")};
    co_await WaitSeconds{0.5f};
    // Looked up afresh, as the level may have gone during the waits.
    if (auto* again = LevelManager_CCTV::Of(*this)) again->InitCompleteLevel();
}
