/*
 * Drives the sound manager through simulated frames and reads the result from its audio sources
 * and the play log. Each test boots its own fixture, whose manager starts with one clip in each
 * list it fills. Requests take effect only as frames pass, so the checks follow a Step or an
 * Advance.
 */
#include <gtest/gtest.h>

#include "tests/core/core_fixture.h"
#include "tests/core/sound_log.h"

TEST(SoundManager, MuteSwitchesReachTheSourcesNextFrame) {
    CoreFixture f;
    f.Boot();
    SoundManager& sm = *SoundManager::instance;
    // Three seconds of clip keep the line playing through the frames stepped below.
    f.refs->StartRoutine(sm.PlayDialogue(0, TestClip("Long", 3)));
    f.h.Step();
    EXPECT_TRUE(sm.DialogueAudio->isPlaying());
    sm.muteSFX = true;
    // Setting the switch alone changes nothing yet; the sources pick it up during the next frame.
    EXPECT_FALSE(sm.DialogueAudio->mute());
    f.h.Step();
    EXPECT_TRUE(sm.DialogueAudio->mute());  // the line already playing goes silent too
    EXPECT_TRUE(sm.EffectsAudio->mute());
    EXPECT_FALSE(sm.BackgroundAudio->mute());
    sm.muteSFX = false;
    sm.muteMusic = true;
    f.h.Step();
    EXPECT_FALSE(sm.DialogueAudio->mute());
    EXPECT_TRUE(sm.BackgroundAudio->mute());
}

TEST(SoundManager, ALineFromAnObjectThatGoesFirstIsNeverHeard) {
    CoreFixture f;
    f.Boot();
    SceneObject& level = SceneObject::Create("Level");
    level.AddComponent<AudioSource>();
    // The routine belongs to a component of the level object and waits two seconds. Destroying the
    // object after one second ends the wait, and the next two seconds run past the moment the line
    // was due.
    level.GetComponent<AudioSource>()->StartRoutine(SoundManager::instance->PlayDialogue(2, TestClip("Late")));
    f.h.Advance(1);
    Destroy(level);
    f.h.Advance(2);
    EXPECT_EQ(SoundLog::Count("Late"), 0);
}

TEST(SoundManager, RepeatingRequestsKeepTheirPeriod) {
    CoreFixture f;
    f.Boot();
    SoundManager::instance->PS_Character = {TestClip("Greeting", 0.2f)};
    auto& request = SceneObject::Create("Greeter").AddComponent<RequestSound>();
    request.RequestingSound = RequestSound::soundType::PS_Character;
    request.repeat = true;
    request.repeatTime = 5;
    struct Check {
        float at;
        int heard;
    };
    float now = 0;
    // The first request is heard about 2 s in and the next ones 5 s apart, at 7 and 12. Each
    // moment is checked 0.1 s before and after, and Advance gets the difference between times,
    // such as 2.1 - 1.9.
    for (auto c : {Check{1.9f, 0}, Check{2.1f, 1}, Check{6.9f, 1}, Check{7.1f, 2}, Check{11.9f, 2}, Check{12.1f, 3}}) {
        f.h.Advance(c.at - now);
        now = c.at;
        EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "Greeting"), c.heard) << c.at;
    }
}

TEST(SoundManager, AnEmptyListWarnsAndPlaysNothing) {
    CoreFixture f;
    f.Boot();
    // The fixture puts a clip named "voice" in this list, so it has to be emptied first.
    SoundManager::instance->MM_Welcome.clear();
    ScopedLogCapture log;
    auto& request = SceneObject::Create("Menu").AddComponent<RequestSound>();
    request.RequestingSound = RequestSound::soundType::MM_Welcome;
    f.h.Step(3);
    EXPECT_TRUE(log->Contains("MM_Welcome", LogLevel::Warning));
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "voice"), 0);
}

TEST(SoundManager, TheNewestInstanceWinsAndMusicStarts) {
    CoreFixture f;
    f.Boot();
    SoundManager* first = SoundManager::instance;
    EXPECT_TRUE(first->sceneObject().IsPersistent());
    SceneObject& again = SceneObject::Create("SoundManager 2");
    SoundManager& second = SoundManager::AddTo(again);
    // The clip is set before the first frame, when the music is started.
    second.BackgroundAudio->clip = TestClip("Tune", 2);
    EXPECT_EQ(SoundManager::instance, &second);
    f.h.Step();
    // The first manager's object is gone after the frame, so the pointer to it must not be used
    // from here on.
    EXPECT_EQ(SceneObject::Find("SoundManager"), nullptr);
    EXPECT_TRUE(second.BackgroundAudio->isPlaying());
    EXPECT_EQ(SoundLog::CountOn("BackgroundAudio", "Tune"), 1);
}
