#pragma once
// The town's horns and sirens.
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"

// Every 5 seconds, one of its car sounds on its own AudioSource.
class MinigameSelectAudio : public Component {
public:
    std::vector<AudioClipPtr> CarSounds;

    void Start() override;

private:
    Routine PlaySounds();
};
