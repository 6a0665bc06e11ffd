#include "engine/voice_lines.h"

#include <gtest/gtest.h>

#include "engine/log.h"

TEST(VoiceLines, BuiltLinesLoadTrimmed) {
    VoiceLines::ClearCache();
    AudioClipPtr clip = VoiceLines::Load("showcase_hello");
    ASSERT_NE(clip, nullptr) << "looked in " << VoiceLines::Directory();
    EXPECT_EQ(clip->sampleRate, 22050);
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
