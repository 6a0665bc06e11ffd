#pragma once
// Speaks a line each time its object is shown, so a written instruction is also heard by a child
// who cannot read it yet. The line goes through the sound manager's dialogue source (silent while
// effects are muted).
#include "engine/audio_clip.h"
#include "engine/component.h"

class SpokenLine : public Component {
public:
    AudioClipPtr line;
    float delay = 0;  // seconds after it shows

    void OnEnable() override;
};
