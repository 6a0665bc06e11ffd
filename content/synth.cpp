#include "content/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/log.h"

namespace Synth {
namespace {
using Buffer = std::vector<float>;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Long, steady tones sound louder than short clicks at the same peak, so they are levelled lower.
constexpr float kSteadyPeak = 0.6f;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Raised-cosine ramps at both ends, so no sound starts or stops with a click.
float Fade(int i, int n, int attack, int release) {
    float g = 1.0f;
    if (attack > 0 && i < attack) g *= 0.5f - 0.5f * static_cast<float>(std::cos(kPi * i / attack));
    int fromEnd = n - 1 - i;
    if (release > 0 && fromEnd < release) g *= 0.5f - 0.5f * static_cast<float>(std::cos(kPi * std::max(fromEnd, 0) / release));
    return g;
}

// A local xorshift generator: each sound seeds its own, so nothing depends on global random state.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state;
};

// A rounded tone: mostly the fundamental with a little of the next harmonics, which reads as
// "toy instrument" rather than the bare beep of a sine. The harmonics come from the sine and cosine
// of the phase (sin 2p = 2 sin p cos p, sin 3p = sin p (3 - 4 sin^2 p)), so one phasor is enough.
float Voice(double s, double c, float h2, float h3) { return static_cast<float>(s + h2 * 2.0 * s * c + h3 * s * (3.0 - 4.0 * s * s)); }

// Scales a buffer so its loudest sample sits exactly at the peak asked for.
AudioClipPtr MakeClip(const std::string& name, Buffer samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f) {
        float gain = peak / loudest;
        for (float& s : samples) s *= gain;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    clip->channels = 1;
    clip->samples = std::move(samples);
    return clip;
}

// A note whose pitch follows a curve over its length; the phase is accumulated so sweeps stay smooth.
void AddSweep(Buffer& out, int start, int length, const std::function<double(double)>& hzAt, float gain, float h2, float h3, int attack,
              int release, double decayPerSecond = 0.0) {
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        phase += hzAt(t / (static_cast<double>(length) / kSampleRate)) / kSampleRate;
        float env = Fade(i, length, attack, release) * static_cast<float>(std::exp(-decayPerSecond * t));
        size_t at = static_cast<size_t>(start + i);
        if (at < out.size()) out[at] += gain * env * Voice(std::sin(kTwoPi * phase), std::cos(kTwoPi * phase), h2, h3);
    }
}

// A steady note: the phasor is rotated per sample instead of calling sin, which keeps the music cheap.
void AddTone(Buffer& out, int start, int length, double hz, float gain, float h2, float h3, int attack, int release,
             double decayPerSecond = 0.0) {
    double step = kTwoPi * hz / kSampleRate;
    double rs = std::sin(step), rc = std::cos(step);
    double s = 0.0, c = 1.0;
    double decay = std::exp(-decayPerSecond / kSampleRate), level = 1.0;
    for (int i = 0; i < length; ++i) {
        double ns = s * rc + c * rs;
        c = c * rc - s * rs;
        s = ns;
        // Renormalise now and then so rounding never grows the amplitude.
        if ((i & 1023) == 0) {
            double r = std::sqrt(s * s + c * c);
            s /= r;
            c /= r;
        }
        size_t at = static_cast<size_t>(start + i);
        if (at < out.size()) out[at] += gain * Fade(i, length, attack, release) * static_cast<float>(level) * Voice(s, c, h2, h3);
        level *= decay;
    }
}

}  // namespace

AudioClipPtr Pop() {
    int n = Samples(0.12);
    Buffer out(static_cast<size_t>(n), 0.0f);
    AddSweep(
        out, 0, n, [](double u) { return 950.0 - 650.0 * u; }, 1.0f, 0.15f, 0.0f, Samples(0.002), Samples(0.02), 25.0);
    return MakeClip("pop", std::move(out), kEffectPeak);
}

AudioClipPtr Click() {
    int n = Samples(0.045);
    Buffer out(static_cast<size_t>(n), 0.0f);
    AddTone(out, 0, n, 1800.0, 0.7f, 0.0f, 0.0f, Samples(0.001), Samples(0.01), 90.0);
    Noise noise(17);
    int burst = Samples(0.012);
    for (int i = 0; i < burst; ++i) out[static_cast<size_t>(i)] += 0.3f * noise.Next() * Fade(i, burst, 20, burst / 2);
    return MakeClip("click", std::move(out), kEffectPeak);
}

AudioClipPtr Blip() {
    int step = Samples(0.07);
    Buffer out(static_cast<size_t>(2 * step), 0.0f);
    AddTone(out, 0, step, 880.0, 1.0f, 0.25f, 0.1f, Samples(0.003), Samples(0.008));
    AddTone(out, step, step, 1320.0, 1.0f, 0.25f, 0.1f, Samples(0.003), Samples(0.02));
    return MakeClip("blip", std::move(out), kSteadyPeak);
}

AudioClipPtr Engine() {
    // Two seconds holding whole cycles of both the hum and its putter, so the loop joins.
    int n = Samples(2.0);
    Buffer out(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hum = std::sin(kTwoPi * 55.0 * t) + 0.5 * std::sin(kTwoPi * 110.0 * t) + 0.25 * std::sin(kTwoPi * 165.0 * t);
        double putter = 0.55 + 0.45 * std::sin(kTwoPi * 9.0 * t);
        out[static_cast<size_t>(i)] = static_cast<float>(hum * putter);
    }
    return MakeClip("engine", std::move(out), kSteadyPeak);
}

AudioClipPtr Horn() {
    int n = Samples(0.55);
    Buffer out(static_cast<size_t>(n), 0.0f);
    // Two notes a major third apart beat slightly against each other, like a real horn.
    AddTone(out, 0, n, 392.0, 0.6f, 0.5f, 0.3f, Samples(0.02), Samples(0.06));
    AddTone(out, 0, n, 494.0, 0.5f, 0.5f, 0.3f, Samples(0.02), Samples(0.06));
    return MakeClip("horn", std::move(out), kSteadyPeak);
}

AudioClipPtr Siren() {
    int cycle = Samples(0.9);
    int n = 2 * cycle;
    Buffer out(static_cast<size_t>(n), 0.0f);
    // High and low halves with a short glide between them: "wee-woo, wee-woo".
    auto pitch = [](double u) {
        double inCycle = std::fmod(u * 2.0, 1.0);
        double glide = std::clamp((std::fabs(inCycle - 0.5) - 0.25) / 0.03, -1.0, 1.0);
        return 740.0 + 150.0 * glide;
    };
    AddSweep(out, 0, n, pitch, 1.0f, 0.3f, 0.15f, Samples(0.03), Samples(0.08));
    return MakeClip("siren", std::move(out), kSteadyPeak);
}

AudioClipPtr Fanfare() {
    int note = Samples(0.14);
    int held = Samples(0.9);
    const double notes[] = {72, 76, 79};
    const double chord[] = {72, 76, 79, 84};
    int n = 3 * note + held;
    Buffer out(static_cast<size_t>(n), 0.0f);
    for (int k = 0; k < 3; ++k) AddTone(out, k * note, note, MidiToHz(notes[k]), 0.8f, 0.45f, 0.25f, Samples(0.006), Samples(0.03));
    for (double c : chord) {
        double hz = MidiToHz(c);
        // A slow vibrato keeps the held chord alive.
        AddSweep(
            out, 3 * note, held, [hz](double u) { return hz * (1.0 + 0.004 * std::sin(kTwoPi * 5.0 * u * 0.9)); }, 0.45f, 0.45f, 0.25f,
            Samples(0.01), Samples(0.35));
    }
    return MakeClip("fanfare", std::move(out), kEffectPeak);
}

AudioClipPtr Ticking() {
    int n = kSampleRate;
    Buffer out(static_cast<size_t>(n), 0.0f);
    int len = Samples(0.04);
    AddTone(out, 0, len, 2400.0, 1.0f, 0.0f, 0.0f, Samples(0.001), Samples(0.01), 120.0);
    AddTone(out, n / 2, len, 1700.0, 0.9f, 0.0f, 0.0f, Samples(0.001), Samples(0.01), 120.0);
    return MakeClip("ticking", std::move(out), kEffectPeak);
}

AudioClipPtr Whoosh() {
    int n = Samples(0.6);
    Buffer out(static_cast<size_t>(n), 0.0f);
    Noise noise(4242);
    // A one-pole low-pass whose corner sweeps up and back down reads as air rushing past.
    float low = 0.0f;
    for (int i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / n;
        double corner = 300.0 + 2500.0 * std::sin(kPi * u);
        float a = static_cast<float>(1.0 - std::exp(-kTwoPi * corner / kSampleRate));
        low += a * (noise.Next() - low);
        float swell = static_cast<float>(std::sin(kPi * u));
        out[static_cast<size_t>(i)] = low * swell * swell;
    }
    return MakeClip("whoosh", std::move(out), kEffectPeak);
}

AudioClipPtr Fail() {
    int note = Samples(0.3);
    int last = Samples(0.7);
    const double notes[] = {67, 66, 65};
    Buffer out(static_cast<size_t>(3 * note + last), 0.0f);
    for (int k = 0; k < 3; ++k) AddTone(out, k * note, note, MidiToHz(notes[k]), 1.0f, 0.35f, 0.2f, Samples(0.015), Samples(0.06));
    double from = MidiToHz(64), to = MidiToHz(60);
    AddSweep(
        out, 3 * note, last, [from, to](double u) { return (from + (to - from) * u) * (1.0 + 0.01 * std::sin(kTwoPi * 6.0 * u * 0.7)); },
        1.0f, 0.35f, 0.2f, Samples(0.015), Samples(0.25));
    return MakeClip("fail", std::move(out), kSteadyPeak);
}

AudioClipPtr Jump() {
    int n = Samples(0.28);
    Buffer out(static_cast<size_t>(n), 0.0f);
    // A fast rise with a little wobble on top, like a spring letting go.
    AddSweep(
        out, 0, n, [](double u) { return (300.0 + 700.0 * u * u) * (1.0 + 0.05 * std::sin(kTwoPi * 4.0 * u)); }, 1.0f, 0.3f, 0.1f,
        Samples(0.004), Samples(0.06), 4.0);
    return MakeClip("jump", std::move(out), kEffectPeak);
}

AudioClipPtr Crash() {
    int n = Samples(0.35);
    Buffer out(static_cast<size_t>(n), 0.0f);
    AddSweep(
        out, 0, n, [](double u) { return 240.0 - 150.0 * u; }, 1.0f, 0.3f, 0.1f, Samples(0.003), Samples(0.08), 9.0);
    Noise noise(99);
    int burst = Samples(0.06);
    for (int i = 0; i < burst; ++i) out[static_cast<size_t>(i)] += 0.35f * noise.Next() * Fade(i, burst, Samples(0.002), burst / 2);
    return MakeClip("crash", std::move(out), kEffectPeak);
}

AudioClipPtr Chime() {
    int note = Samples(0.12);
    int ring = Samples(0.6);
    Buffer out(static_cast<size_t>(note + ring), 0.0f);
    AddTone(out, 0, note + ring, MidiToHz(88), 0.7f, 0.1f, 0.05f, Samples(0.003), Samples(0.1), 5.0);
    AddTone(out, note, ring, MidiToHz(95), 0.7f, 0.1f, 0.05f, Samples(0.003), Samples(0.1), 5.0);
    return MakeClip("chime", std::move(out), kEffectPeak);
}

AudioClipPtr Vroom() {
    int n = Samples(0.9);
    Buffer out(static_cast<size_t>(n), 0.0f);
    // Strong low harmonics give the buzz of an engine; the pitch climbs as it revs away.
    auto rev = [](double u) { return 70.0 + 90.0 * u * u + 6.0 * std::sin(kTwoPi * 9.0 * u); };
    AddSweep(out, 0, n, rev, 1.0f, 0.8f, 0.6f, Samples(0.04), Samples(0.25));
    AddSweep(
        out, 0, n, [&rev](double u) { return 2.01 * rev(u); }, 0.35f, 0.5f, 0.3f, Samples(0.04), Samples(0.25));
    return MakeClip("vroom", std::move(out), kSteadyPeak);
}

AudioClipPtr UhOh() {
    int note = Samples(0.2);
    Buffer out(static_cast<size_t>(2 * note + Samples(0.1)), 0.0f);
    AddTone(out, 0, note, MidiToHz(67), 1.0f, 0.4f, 0.2f, Samples(0.01), Samples(0.05));
    AddSweep(
        out, note, note + Samples(0.1), [](double u) { return MidiToHz(64) * (1.0 - 0.03 * u); }, 1.0f, 0.4f, 0.2f, Samples(0.01),
        Samples(0.12));
    return MakeClip("uhoh", std::move(out), kSteadyPeak);
}

namespace {
// The music loop: 120 beats a minute, 12 bars of four beats, in C major.
constexpr int kBeat = kSampleRate / 2;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 12;
constexpr int kLoopLength = kBeat * kBeatsPerBar * kBars;

struct Note {
    double beat, length, pitch;
};

// Adds into the loop with wrap-around, so a tail that runs past the end lands at the start and the
// loop joins without a seam.
void AddLooped(Buffer& loop, int start, const Buffer& sound) {
    for (size_t i = 0; i < sound.size(); ++i) loop[(static_cast<size_t>(start) + i) % loop.size()] += sound[i];
}

Buffer RenderNote(double hz, int length, float gain, float h2, float h3, int attack, int release, double decay) {
    Buffer note(static_cast<size_t>(length), 0.0f);
    AddTone(note, 0, length, hz, gain, h2, h3, attack, release, decay);
    return note;
}

Buffer Kick() {
    Buffer out(static_cast<size_t>(Samples(0.16)), 0.0f);
    AddSweep(
        out, 0, static_cast<int>(out.size()), [](double u) { return 110.0 - 60.0 * u; }, 1.0f, 0.0f, 0.0f, Samples(0.004), Samples(0.03),
        18.0);
    return out;
}

Buffer Shaker(uint32_t seed, float gain) {
    int n = Samples(0.05);
    Buffer out(static_cast<size_t>(n), 0.0f);
    Noise noise(seed);
    float previous = 0.0f;
    for (int i = 0; i < n; ++i) {
        // The difference of successive noise samples keeps only the hiss, like a shaker.
        float white = noise.Next();
        float hiss = white - previous;
        previous = white;
        float env = Fade(i, n, Samples(0.002), Samples(0.01)) * static_cast<float>(std::exp(-60.0 * i / kSampleRate));
        out[static_cast<size_t>(i)] = gain * hiss * env;
    }
    return out;
}

const std::vector<std::vector<double>>& Chords() {
    // C G Am F | C F G C | Am F C G: the last bar leads back into the first.
    // Never destroyed, as the tables at the end: the music may be made on a thread a short run
    // does not wait for.
    static const auto* chords = new std::vector<std::vector<double>>{
        {48, 52, 55}, {43, 47, 50}, {45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {41, 45, 48},
        {43, 47, 50}, {48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50},
    };
    return *chords;
}

const std::vector<Note>& Melody() {
    static const auto* melody = new std::vector<Note>{
        {0, 1, 72},  {1, 1, 76},  {2, 1, 79},  {3, 1, 76},  {4, 1, 74},  {5, 2, 79},    {7, 1, 71},      {8, 1, 72},      {9, 1, 76},
        {10, 1, 81}, {11, 1, 79}, {12, 2, 77}, {14, 1, 76}, {15, 1, 74}, {16, 1, 76},   {17, 0.5, 76},   {17.5, 0.5, 77}, {18, 1, 79},
        {19, 1, 72}, {20, 1, 77}, {21, 1, 81}, {22, 2, 77}, {24, 1, 79}, {25, 1, 77},   {26, 1, 76},     {27, 1, 74},     {28, 3, 72},
        {32, 1, 69}, {33, 1, 72}, {34, 1, 76}, {35, 1, 72}, {36, 1, 77}, {37, 1, 76},   {38, 1, 74},     {39, 1, 72},     {40, 1, 76},
        {41, 1, 79}, {42, 2, 84}, {44, 1, 83}, {45, 1, 79}, {46, 1, 74}, {47, 0.5, 71}, {47.5, 0.5, 74},
    };
    return *melody;
}
}  // namespace

AudioClipPtr Music() {
    Buffer loop(static_cast<size_t>(kLoopLength), 0.0f);
    for (const Note& n : Melody()) {
        int length = static_cast<int>(n.length * kBeat * 0.92);
        AddLooped(loop, static_cast<int>(n.beat * kBeat),
                  RenderNote(MidiToHz(n.pitch), length, 0.32f, 0.3f, 0.08f, Samples(0.01), Samples(0.06), 1.2));
    }
    const auto& chords = Chords();
    int bar = kBeat * kBeatsPerBar;
    for (int b = 0; b < kBars; ++b) {
        const auto& chord = chords[static_cast<size_t>(b)];
        // Bass: the root on beats one and two, the fifth on three and four.
        AddLooped(loop, b * bar,
                  RenderNote(MidiToHz(chord[0]), kBeat * 2 - Samples(0.03), 0.35f, 0.2f, 0.05f, Samples(0.01), Samples(0.05), 1.5));
        AddLooped(loop, b * bar + 2 * kBeat,
                  RenderNote(MidiToHz(chord[2]), kBeat * 2 - Samples(0.03), 0.3f, 0.2f, 0.05f, Samples(0.01), Samples(0.05), 1.5));
        // A soft pad holds the chord under everything.
        for (double p : chord)
            AddLooped(loop, b * bar, RenderNote(MidiToHz(p + 12), bar, 0.06f, 0.1f, 0.0f, Samples(0.08), Samples(0.15), 0.0));
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            int at = b * bar + beat * kBeat;
            if (beat % 2 == 0) AddLooped(loop, at, Kick());
            AddLooped(loop, at + kBeat / 2, Shaker(static_cast<uint32_t>(1000 + b * 4 + beat), 0.05f));
            if (beat % 2 == 1) AddLooped(loop, at, Shaker(static_cast<uint32_t>(5000 + b * 4 + beat), 0.1f));
        }
    }
    return MakeClip("music", std::move(loop), kMusicPeak);
}
}  // namespace Synth

const std::vector<std::string>& SynthSoundNames() {
    static const std::vector<std::string> names = {"pop",  "click", "blip",   "horn",  "siren", "fanfare", "ticking", "whoosh",
                                                   "fail", "music", "engine", "crash", "chime", "vroom",   "uhoh",    "jump"};
    return names;
}

namespace {
using Builder = AudioClipPtr (*)();
// The tables below are never destroyed: the thread making the music may still be at it when a
// short run ends, and the program need not wait for it.
const std::map<std::string, Builder, std::less<>>& Builders() {
    static const auto* builders = new std::map<std::string, Builder, std::less<>>{
        {"pop", Synth::Pop},     {"click", Synth::Click},     {"blip", Synth::Blip},       {"horn", Synth::Horn},
        {"siren", Synth::Siren}, {"fanfare", Synth::Fanfare}, {"ticking", Synth::Ticking}, {"whoosh", Synth::Whoosh},
        {"fail", Synth::Fail},   {"music", Synth::Music},     {"engine", Synth::Engine},   {"crash", Synth::Crash},
        {"chime", Synth::Chime}, {"vroom", Synth::Vroom},     {"uhoh", Synth::UhOh},       {"jump", Synth::Jump},
    };
    return *builders;
}

// Each clip is made once, by whichever thread asks first; the others wait for that one alone.
// A clip is immutable, so all its users share it.
struct Made {
    std::once_flag once;
    AudioClipPtr clip;
};
std::map<std::string, Made, std::less<>>& MadeClips() {
    static auto* made = [] {
        auto* m = new std::map<std::string, Made, std::less<>>;
        for (auto& [name, build] : Builders()) m->try_emplace(name);
        return m;
    }();
    return *made;
}
}  // namespace

AudioClipPtr SynthSound(const std::string& name) {
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        Log::Error("Synth: unknown sound \"{}\"", name);
        return nullptr;
    }
    Made& made = MadeClips().find(name)->second;
    std::call_once(made.once, [&] { made.clip = it->second(); });
    return made.clip;
}

void Synth::MakeInBackground(std::vector<std::string> names) {
    static std::once_flag started;
    std::call_once(started, [&] {
        MadeClips();
        std::thread([names = std::move(names)] {
            for (const std::string& name : names) SynthSound(name);
        }).detach();
    });
}
