/*
 * Plays a random town sound at intervals, in a routine that starts only when there are clips to
 * pick from.
 */
#include "screens/map/minigame_select_audio.h"

#include "audio/sound_manager.h"
#include "engine/log.h"
#include "engine/scene_object.h"

void MinigameSelectAudio::Start() {
    if (CarSounds.empty()) {
        Log::Warning("MinigameSelectAudio: \"{}\" has no car sounds", sceneObject().name());
        return;
    }
    StartRoutine(PlaySounds());
}

Routine MinigameSelectAudio::PlaySounds() {
    for (;;) {
        co_await WaitSeconds{5};
        AudioClipPtr clip = SoundManager::PickRandom(CarSounds, "CarSounds");
        if (auto* source = GetComponent<AudioSource>(); source && !SoundManager::SfxMuted()) source->PlayOneShot(clip);
        // A 4 second clip gives 4 + 0.5 + 5 = 9.5 seconds from one start to the next; a null clip
        // counts as 0.
        co_await WaitSeconds{(clip ? clip->Length() : 0.0f) + 0.5f};
    }
}
