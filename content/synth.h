#pragma once
// Sound effects and the music loop, built from code at 48 kHz mono so the game ships no recordings.
// Every builder is a pure function: the same call always gives the same samples.
#include <string>
#include <vector>

#include "engine/audio_clip.h"

namespace Synth {
constexpr int kSampleRate = 48000;
// Short effects are levelled to this peak (steady tones a little lower), the music lower still so
// voices stay on top of it.
constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.45f;

AudioClipPtr Pop();      // a bubble popping: a quick falling chirp
AudioClipPtr Click();    // a soft button tap
AudioClipPtr Blip();     // a bright two-step beep for picks and counters
AudioClipPtr Engine();   // a car's idling hum, two seconds, loopable
AudioClipPtr Horn();     // a friendly two-tone car horn
AudioClipPtr Siren();    // a police "wee-woo", two cycles
AudioClipPtr Fanfare();  // a rising arpeggio ending on a held chord
AudioClipPtr Ticking();  // one second of tick-tock, loopable
AudioClipPtr Whoosh();   // swept noise for things flying past
AudioClipPtr Fail();     // a gentle falling "wah-wah", never harsh
AudioClipPtr Jump();     // a springy rising "boing"
AudioClipPtr Crash();    // a soft cartoon bonk, for a bump that must not frighten
AudioClipPtr Chime();    // two bright bell notes: done, parked
AudioClipPtr Vroom();    // a car pulling away: a low engine note that revs up
AudioClipPtr UhOh();     // two soft notes down, "uh-oh", for a try that did not fit
AudioClipPtr Music();    // a cheerful 24-second loop whose ends join seamlessly

// Starts making these clips, in order, on a thread of its own, so the scenes that want them find
// them made (the music takes tens of milliseconds). Once for the program; a run that ends sooner
// does not wait for it.
void MakeInBackground(std::vector<std::string> names);
}  // namespace Synth

// Every name SynthSound answers, in a fixed order.
const std::vector<std::string>& SynthSoundNames();
// The clip for a name from SynthSoundNames(), made at its first use and shared from then on; an
// unknown name logs an error and answers nullptr.
AudioClipPtr SynthSound(const std::string& name);
