#pragma once
// The persistent audio singleton: music, effects and voice sources, the two mute switches and
// the designer's lists of voice lines. The newest instance wins.
#include <utility>
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

using ClipList = std::vector<AudioClipPtr>;

class SoundManager : public Component {
public:
    static InstanceRef<SoundManager> instance;

    Ref<AudioSource> BackgroundAudio, EffectsAudio, DialogueAudio;
    bool muteMusic = false;
    bool muteSFX = false;
    ClipList BackgroundMusic;
    // When the lines SceneKit::Say has booked are said (game time, Time::time(): start, end).
    std::vector<std::pair<float, float>> dialogueBooked;
    ClipList MM_Welcome, PS_Character, RankUp, HurryUp, NearlyThere, OutOfTime, ThanksKestrel, CompletedLevel, Customisation,
        CustomisationLocked, RunnerComplete, LevelMenuOpens, ScanBags, TryAgain, Hey;

    // Timed routines for the caller to start on one of its own objects: the clip is only heard
    // if that object is still there when the wait ends.
    Routine PlayDialogue(float waitTime, AudioClipPtr Dialogue);
    Routine PlaySoundEffect(float waitTime, AudioClipPtr SoundEffect);
    Routine PlayBackgroundMusic(float waitTime, AudioClipPtr BackgroundMusic);

    // A uniformly random line of a list. An empty list logs a warning and answers no clip, which
    // the play routines treat as silence.
    static AudioClipPtr PickRandom(const ClipList& list, const char* listName);
    // True while effects and voice are muted (false when there is no sound manager).
    static bool SfxMuted() { return instance && instance->muteSFX; }

    // The manager and its three sources, each on a child named after its field.
    static SoundManager& AddTo(SceneObject& root);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

// Plays a clip once on a source; an unset clip (a scene without that sound) plays nothing.
inline void PlayOnce(AudioSource* source, const AudioClipPtr& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

// Asks for a random voice line of one kind when its scene starts, optionally repeating.
class RequestSound : public Component {
public:
    enum class soundType { MM_Welcome = 0, PS_Character = 1, RankUp = 2 };
    soundType RequestingSound = soundType::MM_Welcome;
    Ref<SoundManager> sound;
    bool repeat = false;
    float repeatTime = 0;

    void Start() override;
    void RequestNewSounds();

private:
    Routine RepeatAfter(float seconds);
};
