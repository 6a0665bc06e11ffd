/*
 * Waits a random time, plays a random clip to its end and repeats; without clips the routine never
 * starts.
 */
#include "screens/map/ms_car.h"

#include "core/widgets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"

void MS_Car::Start() {
    if (anims.empty()) {
        Log::Warning("MS_Car: \"{}\" has no clips to play", sceneObject().name());
        return;
    }
    StartRoutine(Drive());
}

Routine MS_Car::Drive() {
    for (;;) {
        co_await WaitSeconds{Random::Range(0.0f, 15.0f)};
        const std::string& clip = anims[static_cast<size_t>(Random::Range(0, static_cast<int>(anims.size())))];
        Clips::Play(&sceneObject(), clip);
        // The next random delay begins after the clip ends: a 2 second drive and a 4 second delay
        // make 6 seconds between starts.
        co_await WaitSeconds{Clips::Length(&sceneObject(), clip)};
        // Never two drives in one frame, however short the clip.
        co_await NextFrame{};
    }
}
