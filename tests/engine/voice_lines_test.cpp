#include "engine/voice_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"

TEST(VoiceLines, BuiltLinesLoadTrimmed) {
    VoiceLines::ClearCache();
    AudioClipPtr clip = VoiceLines::Load("showcase_hello");
    ASSERT_NE(clip, nullptr) << "looked in " << VoiceLines::Directory();
    EXPECT_EQ(clip->sampleRate, 16000);  // as the build stores them
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(clip->Length(), 1.0f);
    // espeak-ng's lead-in silence is gone: sound starts within the kept few milliseconds.
    int loudAt = 0;
    while (loudAt < clip->FrameCount() && std::abs(clip->samples[static_cast<size_t>(loudAt)]) < 0.01f) ++loudAt;
    EXPECT_LE(loudAt, 230);
    EXPECT_EQ(VoiceLines::Load("showcase_hello"), clip);  // cached
}

TEST(VoiceLines, UnknownAndUnsafeIdsAreLoggedNotLoaded) {
    ScopedLogCapture log;
    EXPECT_EQ(VoiceLines::Load("no_such_line"), nullptr);
    EXPECT_TRUE(log->Contains("no line \"no_such_line\"", LogLevel::Error));
    EXPECT_EQ(VoiceLines::Load("../../etc/passwd"), nullptr);
    EXPECT_TRUE(log->Contains("is not a voice line id", LogLevel::Error));
}

TEST(TrimSilence, CutsBothEndsKeepingAMargin) {
    AudioClip c;
    c.sampleRate = 1000;
    c.channels = 2;
    c.samples.assign(200, 0.0f);                                                     // 100 stereo frames
    for (int f = 40; f < 60; ++f) c.samples[static_cast<size_t>(f * 2 + 1)] = 0.5f;  // loud on the right only
    AudioClip t = TrimSilence(c, 0.01f, 0.005f);
    EXPECT_EQ(t.FrameCount(), 20 + 2 * 5);
    EXPECT_EQ(t.samples[5 * 2 + 1], 0.5f);
    AudioClip silent;
    silent.samples.assign(50, 0.0f);
    EXPECT_EQ(TrimSilence(silent).FrameCount(), 0);
}

// Resampling keeps what the new rate can carry, at its level and length, and removes what it
// cannot, rather than folding it back as a false tone.
TEST(Resample, KeepsSpeechBandAndRemovesWhatWouldAlias) {
    struct Case {
        float hertz;
        bool kept;
    };
    for (auto c : {Case{200, true}, Case{1000, true}, Case{6000, true}, Case{10000, false}}) {
        AudioClip in;
        in.sampleRate = 22050;
        for (int i = 0; i < 22050; ++i) in.samples.push_back(0.5f * std::sin(2 * 3.14159265f * c.hertz * static_cast<float>(i) / 22050));
        AudioClip out = Resample(in, 16000);
        EXPECT_EQ(out.sampleRate, 16000);
        EXPECT_NEAR(out.FrameCount(), 16000, 1) << c.hertz;
        double power = 0;
        // The middle, away from the edges where the filter runs out of input.
        for (int i = 1000; i < 15000; ++i) power += out.samples[static_cast<size_t>(i)] * out.samples[static_cast<size_t>(i)];
        double rms = std::sqrt(power / 14000);
        if (c.kept) EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.02) << c.hertz;
        else EXPECT_LT(rms, 0.01) << c.hertz;
    }
    AudioClip empty;
    EXPECT_EQ(Resample(empty, 16000).FrameCount(), 0);
}
