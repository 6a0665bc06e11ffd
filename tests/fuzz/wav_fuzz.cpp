// Any voice clip file: decoded, trimmed and resampled, or refused.
#include "engine/voice_lines.h"
#include "engine/wav.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (AudioClipPtr clip = LoadWavFromMemory(data, size, "fuzz")) {
        AudioClip trimmed = TrimSilence(*clip);
        if (trimmed.FrameCount() < 50000) Resample(trimmed, 16000);
    }
    return 0;
}
