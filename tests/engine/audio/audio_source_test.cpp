#include "engine/audio_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_system.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace {

// A steady level is easy to read back out of the mix.
AudioClipPtr Level(const char* name, float seconds, float level = 0.5f, int rate = 48000) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), level);
    return clip;
}

AudioMixer& Mixer() { return AudioSystem::Current()->mixer(); }

// Mixes one block as the device callback would and answers the left sample of its first frame,
// after checking that the whole block holds that one level.
float MixBlock(int frames = 256) {
    std::vector<float> block(static_cast<size_t>(frames) * 2, -9.0f);
    Mixer().Mix(block.data(), frames);
    for (float s : block) EXPECT_FLOAT_EQ(s, block[0]);
    return block[0];
}

}  // namespace

TEST(AudioSource, PitchChangesHowLongAClipPlays) {
    struct Case {
        float pitch;
        int rate;
        float seconds;
    };
    for (auto c : {Case{1, 48000, 1}, Case{2, 48000, 0.5f}, Case{0.5f, 48000, 2}, Case{4, 48000, 0.5f}, Case{0.1f, 48000, 2},
                   Case{1, 22050, 1}, Case{2, 22050, 0.5f}}) {
        Harness h;
        auto& sweet = SceneObject::Create("Sweet");
        auto& source = sweet.AddComponent<AudioSource>(AudioSource::Def{.clip = Level("Pop", 1, 0.5f, c.rate)});
        source.SetPitch(c.pitch);
        EXPECT_GE(source.pitch(), AudioSource::kMinPitch);
        EXPECT_LE(source.pitch(), AudioSource::kMaxPitch);
        source.Play();
        float start = Time::realtimeSinceStartup();
        ASSERT_TRUE(h.RunUntil([&] { return !source.isPlaying(); }, 5)) << c.pitch;
        // Not a frame late: the end is exact to the output frame.
        EXPECT_NEAR(Time::realtimeSinceStartup() - start, c.seconds, 0.5f / 60) << "pitch " << c.pitch << " at " << c.rate;
    }
}

TEST(AudioSource, MuteSilencesAPlayingSourceFromTheNextBlock) {
    Harness h;
    AudioSystem::Current()->SetDeviceAttached(true);
    auto& manager = SceneObject::Create("SoundManager");
    auto& effects = manager.AddComponent<AudioSource>(AudioSource::Def{.clip = Level("Theme", 2), .loop = true});
    effects.Play();
    EXPECT_FLOAT_EQ(MixBlock(), 0.5f);

    effects.SetMute(true);
    EXPECT_FLOAT_EQ(MixBlock(), 0.0f);
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_NEAR(effects.time(), 512.0 / 48000, 1e-6);  // muted time still runs

    effects.SetMute(false);
    EXPECT_FLOAT_EQ(MixBlock(), 0.5f);
    effects.SetVolume(0.5f);
    Mixer().SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(MixBlock(), 0.125f);
}

TEST(AudioSource, OneShotsOverlapTheMainClipAndStopEndsAll) {
    Harness h;
    AudioSystem::Current()->SetDeviceAttached(true);
    h.Step(30);
    auto& level = SceneObject::Create("Level");
    auto& source = level.AddComponent<AudioSource>(AudioSource::Def{.clip = Level("Ticking", 1, 0.25f)});
    auto found = Level("FoundDog", 0.5f, 0.25f);
    source.Play();
    source.PlayOneShot(found);
    source.PlayOneShot(found, 0.5f);
    EXPECT_FLOAT_EQ(MixBlock(), 0.25f + 0.25f + 0.125f);
    source.Play();  // restarts the main clip; the one-shots go on
    EXPECT_EQ(Mixer().VoiceCount(), 3);

    auto history = Mixer().History();
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].source, "Level");
    EXPECT_EQ(history[0].clip, "Ticking");
    EXPECT_FALSE(history[0].oneShot);
    EXPECT_EQ(history[1].clip, "FoundDog");
    EXPECT_TRUE(history[1].oneShot);
    EXPECT_NEAR(history[1].time, 0.5f, 0.001f);

    std::vector<float> half(24000 * 2);
    Mixer().Mix(half.data(), 24000);
    EXPECT_FLOAT_EQ(MixBlock(), 0.25f);  // the half-second one-shots are over
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(MixBlock(), 0.0f);
}

TEST(AudioSource, AFullHistoryKeepsTheNewestInOrderAndMakesNoRoomPerPlay) {
    Harness h;
    const size_t limit = AudioMixer::kHistoryLimit;
    const uint64_t before = Harness::Allocations();
    for (size_t i = 0; i < limit + 10; ++i) Mixer().Record({.source = "Map", .clip = "c" + std::to_string(i % 100)});
    if (Harness::CountsAllocations()) {
        EXPECT_LE(Harness::Allocations() - before, 1u);  // its room, once
    }
    auto history = Mixer().History();
    ASSERT_EQ(history.size(), limit);
    EXPECT_EQ(history.front().clip, "c10");  // the ten oldest written over
    EXPECT_EQ(history.back().clip, "c" + std::to_string((limit + 9) % 100));
    Mixer().ClearHistory();
    Mixer().Record({.source = "Map", .clip = "again"});
    ASSERT_EQ(Mixer().History().size(), 1u);
    EXPECT_EQ(Mixer().History().front().clip, "again");
}

TEST(AudioSource, LoopRunsUntilTurnedOff) {
    Harness h;
    auto& obj = SceneObject::Create("Level");
    auto& source = obj.AddComponent<AudioSource>(AudioSource::Def{.clip = Level("Ticking", 0.25f), .loop = true});
    source.Play();
    h.Advance(1.1f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1, 0.02);
    source.SetLoop(false);
    h.Advance(0.16f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, DisabledOrInactiveSourcesStopAndRefuseToPlay) {
    Harness h;
    auto& car = SceneObject::Create("Car");
    auto& engine = car.AddComponent<AudioSource>(AudioSource::Def{.clip = Level("Engine", 5), .loop = true, .playOnAwake = true});
    EXPECT_TRUE(engine.isPlaying());
    engine.PlayOneShot(Level("Horn", 1));

    engine.SetEnabled(false);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(Mixer().VoiceCount(), 0);
    {
        ScopedLogCapture log;
        engine.Play();
        engine.PlayOneShot(Level("Horn", 1));
        EXPECT_EQ(log->Count("on \"Car\", which is disabled or inactive"), 2);
    }
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(Mixer().History().size(), 2u);  // the refused plays left no record

    engine.SetEnabled(true);  // plays on awake again
    EXPECT_TRUE(engine.isPlaying());
    car.SetActive(false);
    EXPECT_FALSE(engine.isPlaying());
    car.SetActive(true);
    EXPECT_TRUE(engine.isPlaying());
    Destroy(car);
    h.Step();
    EXPECT_EQ(Mixer().VoiceCount(), 0);
}

TEST(AudioSource, ApplicationPauseHoldsEveryVoice) {
    Harness h;
    auto& obj = SceneObject::Create("SoundManager");
    auto& music = obj.AddComponent<AudioSource>(AudioSource::Def{.clip = Level("Theme", 10), .loop = true});
    music.Play();
    h.Step(30);
    EXPECT_NEAR(music.time(), 0.5, 0.001);
    h.world().NotifyPause(true);
    h.Step(60);
    EXPECT_NEAR(music.time(), 0.5, 0.001);
    h.world().NotifyPause(false);
    h.Step(30);
    EXPECT_NEAR(music.time(), 1.0, 0.001);

    Mixer().SetPaused(true);
    h.Step(30);
    EXPECT_NEAR(music.time(), 1.0, 0.001);
    EXPECT_TRUE(music.isPlaying());
}

TEST(AudioSource, BadCallsAreRefusedWithAWarning) {
    Harness h;
    auto& obj = SceneObject::Create("Sweet");
    auto& source = obj.AddComponent<AudioSource>();
    ScopedLogCapture log;
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(log->Contains("AudioSource: PlayOneShot on \"Sweet\" without a clip", LogLevel::Warning));
    source.clip = std::make_shared<AudioClip>();  // no samples
    source.Play();
    EXPECT_TRUE(log->Contains("holds no sound", LogLevel::Warning));
    source.clip = nullptr;
    source.Play();  // nothing to play is not an error
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Mixer().History().empty());
}

TEST(AudioMixer, ResamplesLinearlyInStereo) {
    AudioMixer mixer;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Ramp";
    clip->sampleRate = 24000;  // half the output rate: every other output frame is a midpoint
    clip->channels = 2;
    clip->samples = {0.0f, -0.0f, 0.2f, -0.2f, 0.4f, -0.4f, 0.6f, -0.6f};
    mixer.Play(1, clip, {});
    float out[8];
    mixer.Mix(out, 4);
    const float left[] = {0.0f, 0.1f, 0.2f, 0.3f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], left[i], 1e-6) << i;
        EXPECT_NEAR(out[2 * i + 1], -left[i], 1e-6) << i;
    }
}

TEST(AudioMixer, KeepsAtMostItsVoiceLimit) {
    AudioMixer mixer;
    auto clip = Level("Click", 1);
    mixer.Play(1, clip, {});
    for (int i = 0; i < AudioMixer::kMaxVoices + 10; ++i) mixer.PlayOneShot(2, clip, 1, {});
    EXPECT_EQ(mixer.VoiceCount(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(1));  // one-shots give way first
}

TEST(AudioMixer, DeviceThreadMixesWhileTheGameChangesSources) {
    AudioMixer mixer;
    auto clip = Level("Pop", 0.01f);
    std::atomic<bool> stop{false};
    std::thread device([&] {
        std::vector<float> block(256 * 2);
        while (!stop) {
            mixer.Mix(block.data(), 256);
            std::this_thread::yield();  // a device asks every few milliseconds, not back to back
        }
    });
    for (int i = 0; i < 500; ++i) {
        auto id = static_cast<AudioMixer::SourceId>(i % 8 + 1);
        mixer.Play(id, clip, {.pitch = 0.5f + static_cast<float>(i % 4) * 0.5f, .loop = i % 2 == 0});
        mixer.PlayOneShot(id, clip, 0.5f, {});
        mixer.SetSettings(id, {.mute = i % 3 == 0});
        if (i % 5 == 0) mixer.Stop(id);
        (void)mixer.IsPlaying(id);
        (void)mixer.MainTime(id);
    }
    for (AudioMixer::SourceId id = 1; id <= 8; ++id) mixer.RemoveSource(id);
    stop = true;
    device.join();
    EXPECT_EQ(mixer.VoiceCount(), 0);
}
