/*
 * Plays music, effects and voice through three sources held by one current manager, and lets scene
 * components ask it for random voice lines. A request picks its clip at once, then starts a
 * routine that waits and plays it as a one-shot on the source chosen at the call. RequestSound
 * reads the shared instance in its Start, so the manager's OnCreate must have run by then.
 */
#include "audio/sound_manager.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"

InstanceRef<SoundManager> SoundManager::instance;

namespace {
// Holds the source weakly: a sound manager replaced during the wait plays nothing.
Routine PlayOn(Ref<AudioSource> source, float waitTime, AudioClipPtr clip) {
    co_await WaitSeconds{waitTime};
    if (source && clip) source->PlayOneShot(clip);
}
}  // namespace

Routine SoundManager::PlayDialogue(float waitTime, AudioClipPtr Dialogue) { return PlayOn(DialogueAudio, waitTime, std::move(Dialogue)); }
Routine SoundManager::PlaySoundEffect(float waitTime, AudioClipPtr SoundEffect) {
    return PlayOn(EffectsAudio, waitTime, std::move(SoundEffect));
}
Routine SoundManager::PlayBackgroundMusic(float waitTime, AudioClipPtr music) {
    return PlayOn(BackgroundAudio, waitTime, std::move(music));
}

AudioClipPtr SoundManager::PickRandom(const ClipList& list, const char* listName) {
    if (list.empty()) {
        Log::Warning("SoundManager: the voice list {} is empty; nothing is played", listName);
        return nullptr;
    }
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

SoundManager& SoundManager::AddTo(SceneObject& root) {
    auto& sm = root.AddComponent<SoundManager>();
    auto source = [&root](const char* name, bool loop) {
        SceneObject& child = SceneObject::Create(name, root);
        return Ref<AudioSource>(child.AddComponent<AudioSource>(AudioSource::Def{.loop = loop}));
    };
    sm.BackgroundAudio = source("BackgroundAudio", true);
    sm.EffectsAudio = source("EffectsAudio", false);
    sm.DialogueAudio = source("DialogueAudio", false);
    return sm;
}

void SoundManager::OnCreate() {
    // The older manager's whole object goes, not just the component, and the new one takes over
    // the shared pointer straight away.
    if (instance && instance != this) Destroy(instance->sceneObject());
    instance = this;
    MarkPersistent(sceneObject());
}

void SoundManager::Start() {
    if (BackgroundAudio && BackgroundAudio->clip) BackgroundAudio->Play();
}

void SoundManager::Update() {
    // The switches are polled, so a changed flag reaches the sources at the next Update; the
    // comparison skips SetMute while nothing has changed. Voice follows muteSFX along with the
    // effects.
    if (BackgroundAudio && BackgroundAudio->mute() != muteMusic) BackgroundAudio->SetMute(muteMusic);
    if (EffectsAudio && EffectsAudio->mute() != muteSFX) EffectsAudio->SetMute(muteSFX);
    if (DialogueAudio && DialogueAudio->mute() != muteSFX) DialogueAudio->SetMute(muteSFX);
}

void SoundManager::OnDestroy() {
    // A replaced manager can be torn down after its successor has registered, and must not clear
    // the successor's entry.
    if (instance == this) instance = nullptr;
}

void RequestSound::Start() {
    sound = SoundManager::instance.get();
    RequestNewSounds();
}

void RequestSound::RequestNewSounds() {
    if (sound) {
        switch (RequestingSound) {
            case soundType::MM_Welcome:
                StartRoutine(sound->PlayDialogue(0, SoundManager::PickRandom(sound->MM_Welcome, "MM_Welcome")));
                break;
            case soundType::PS_Character:
                StartRoutine(sound->PlayDialogue(2, SoundManager::PickRandom(sound->PS_Character, "PS_Character")));
                break;
            case soundType::RankUp: StartRoutine(sound->PlayDialogue(0, SoundManager::PickRandom(sound->RankUp, "RankUp"))); break;
        }
    }
    // The repeat is timed from this request, not from the end of the line. With repeatTime 10, a
    // PS_Character request at 0 s speaks at 2 s and the next at 12 s. Each call made while repeat
    // is on starts its own chain.
    if (repeat) StartRoutine(RepeatAfter(repeatTime));
}

Routine RequestSound::RepeatAfter(float seconds) {
    co_await WaitSeconds{seconds};
    RequestNewSounds();
}
