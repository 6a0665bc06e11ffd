// kp_voice_pack IN.wav OUT.wav: a line as espeak-ng spoke it, made into the clip the game ships:
// the silence at both ends cut, the rate brought to 16 kHz and the samples stored as mu-law, a
// quarter of espeak-ng's bytes, so the package stays small with every line of the game.
#include <cstdio>

#include "engine/voice_lines.h"
#include "engine/wav.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kp_voice_pack IN.wav OUT.wav\n");
        return 2;
    }
    AudioClipPtr spoken = LoadWav(argv[1]);  // says what is wrong with a bad file
    if (!spoken) return 1;
    AudioClip packed = Resample(TrimSilence(*spoken), 16000);
    if (packed.samples.empty()) {
        std::fprintf(stderr, "kp_voice_pack: %s is silent\n", argv[1]);
        return 1;
    }
    return WriteWav(argv[2], packed, WavEncoding::MuLaw) ? 0 : 1;
}
