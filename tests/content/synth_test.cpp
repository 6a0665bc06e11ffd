/*
 * Examines the samples of the synthesised sounds directly, without playing them. The general
 * checks walk the list of sound names, so a sound added there is covered at once. Music is held to
 * different rules from the short effects because it repeats: its end has to meet its beginning.
 */
#include "content/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"

namespace {
// Takes the largest distance from zero, so -0.8 counts as 0.8; a clip without samples gives 0.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}
}  // namespace

TEST(Synth, EveryNamedSoundIsAudibleAndNeverClips) {
    ASSERT_FALSE(SynthSoundNames().empty());
    for (const auto& name : SynthSoundNames()) {
        AudioClipPtr clip = SynthSound(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 48000) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        ASSERT_FALSE(clip->samples.empty()) << name;
        // Peak would pass over a NaN, since std::max keeps its first argument when the comparison
        // is false. That is why finiteness needs a check of its own.
        bool finite = std::all_of(clip->samples.begin(), clip->samples.end(), [](float s) { return std::isfinite(s); });
        EXPECT_TRUE(finite) << name;
        float peak = Peak(*clip);
        EXPECT_LE(peak, 0.9f) << name;
        // Silence would pass every other check, so ask for a real signal too.
        EXPECT_GT(peak, 0.1f) << name;
    }
}

TEST(Synth, EffectsStartAndEndSoftly) {
    for (const auto& name : SynthSoundNames()) {
        // The loop may start and end away from zero, as long as both ends agree; the next test
        // covers that.
        if (name == "music") continue;
        AudioClipPtr clip = SynthSound(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_LT(std::fabs(clip->samples.front()), 0.02f) << name << " starts with a click";
        EXPECT_LT(std::fabs(clip->samples.back()), 0.02f) << name << " ends with a click";
    }
}

TEST(Synth, MusicLoopJoinsSeamlessly) {
    AudioClipPtr music = SynthSound("music");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->Length(), 16.0f);
    EXPECT_LE(music->Length(), 30.0f);
    const auto& s = music->samples;
    // The jump from the last sample back to the first must be no bigger than an ordinary step inside the loop.
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // The fixed bound is needed beside the relative one: a single large step inside the loop would
    // otherwise excuse an equally large jump at the join.
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f);
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    // The small margin allows for float rounding.
    EXPECT_LE(Peak(*music), Synth::kMusicPeak + 1e-4f);
}

// Made once and shared, with the samples its builder makes afresh.
TEST(Synth, SameNameGivesTheOneClip) {
    using Builder = AudioClipPtr (*)();
    for (auto [name, build] :
         {std::pair<const char*, Builder>{"whoosh", Synth::Whoosh}, std::pair<const char*, Builder>{"music", Synth::Music}}) {
        AudioClipPtr a = SynthSound(name), b = SynthSound(name);
        ASSERT_NE(a, nullptr);
        // This compares pointers: the second request must return the same clip, not an equal copy.
        EXPECT_EQ(a, b) << name;
        // The builder is called directly here and its samples are compared by value, so a sound
        // has to come out identical on each build. Unseeded noise in a builder would fail this.
        EXPECT_EQ(a->samples, build()->samples) << name;
    }
}

TEST(Synth, UnknownNameLogsAndAnswersNothing) {
    ScopedLogCapture log;
    for (const char* name : {"", "trumpet", "Pop"}) {
        EXPECT_EQ(SynthSound(name), nullptr) << name;
        // The capture gathers messages from the earlier rounds too, but each one quotes its name,
        // so an old message cannot satisfy a later round.
        EXPECT_TRUE(log->Contains(std::string("Synth: unknown sound \"") + name + "\"", LogLevel::Error)) << name;
    }
}
