#pragma once
// The car wash: soap the police car's 13 dirty spots with the sponge and hose the soap off, pump
// up both tyres, test the siren lights and the horn; then the tick opens the badge stage, where
// a badge is picked for the car, and a second tick completes the level. The puddle splashes the
// car dirty again for another wash until the badge stage begins.
#include <vector>

#include "core/level_manager.h"
#include "engine/audio_source.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class Animator;
class CW_Tyre;
class CW_Soap;

class LevelManager_CarWash : public LevelManager {
public:
    enum class Item { None = 0, Soap = 1, Pump = 2, Siren = 3 };
    static constexpr int kSoapSpots = 13;

    Item ItemSelected = Item::None;
    Ref<SceneObject> PlayerCar, Hose, Sponge, Pump, Dirt, BlueLight, RedLight, Badges;
    std::vector<Ref<SceneObject>> Soaps;
    std::vector<Ref<SceneObject>> FirstStageComps, BadgesStageComps, Stage1Cols, Stage2Cols;
    SpritePtr noPumped, halfPumped, fullPumped;
    Ref<CW_Tyre> Tyre1, Tyre2;
    bool Stage1Completed = false, Stage2Completed = false, Stage3Completed = false, SoundTested = false, VisualTested = false;
    int SoapWashedOff = 0;
    bool BadgesStage = false, complete = false;
    AudioClipPtr WashCar, BadgesAudio, CompleteTool, CarHorn, SirenSFX;
    Ref<AudioSource> EngineSFX;
    bool tutorialMode = false;
    Ref<Animator> TutorialHand;
    Ref<SceneObject> Text1, Text2, Text3, Text4, Text5;
    Ref<SceneObject> NextStageTick;
    std::vector<Ref<SceneObject>> WorldBadges;

    LevelManager_CarWash() {
        useTimer = true;
        ShowCompletionScreen = true;
    }

    // The controller of the scene a piece belongs to: an ancestor, else the scene's "Level".
    static LevelManager_CarWash* Of(const Component& piece);

    void Start() override;
    void Update() override;

    void Stage1Bttn();
    void Stage2Bttn();
    void Stage3Bttn();
    void TestVisualSirens();
    void PlaySoundingEffect();
    void LoadBadgesStage();
    void CheckSoap();
    // The first step's caption alone (the puddle asks for another wash).
    void ShowStepOneText() { ShowOnlyText(Text1); }

private:
    Routine SirenLights();
    Routine CompletionWait();
    void PlayEffect(const AudioClipPtr& clip);
    void ShowOnlyText(const Ref<SceneObject>& text);
    bool Shown(const Ref<SceneObject>& o) const { return o && o->activeSelf(); }
    int TyresPumped() const;
};
