#include "minigames/car_wash/level_manager_car_wash.h"

#include <string>
#include <utility>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/car_wash/cw_pump.h"
#include "minigames/car_wash/cw_wash.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void ShowAll(const std::vector<Ref<SceneObject>>& list, bool on) {
    for (auto& o : list) Show(o, on);
}
void PlayHand(const Ref<Animator>& hand, const char* state) {
    if (hand) hand->Play(state);
}
}  // namespace

LevelManager_CarWash* LevelManager_CarWash::Of(const Component& piece) {
    if (auto* level = piece.GetComponentInParent<LevelManager_CarWash>()) return level;
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_CarWash>() : nullptr;
}

void LevelManager_CarWash::PlayEffect(const AudioClipPtr& clip) {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), clip);
}

void LevelManager_CarWash::ShowOnlyText(const Ref<SceneObject>& text) {
    for (auto* t : {&Text1, &Text2, &Text3, &Text4, &Text5}) Show(*t, *t == text);
}

int LevelManager_CarWash::TyresPumped() const { return (Tyre1 && Tyre1->isPumped ? 1 : 0) + (Tyre2 && Tyre2->isPumped ? 1 : 0); }

void LevelManager_CarWash::Start() {
    std::string missing;
    const std::pair<const char*, bool> needed[] = {{"PlayerCar", static_cast<bool>(PlayerCar)},
                                                   {"Hose", static_cast<bool>(Hose)},
                                                   {"Sponge", static_cast<bool>(Sponge)},
                                                   {"Pump", static_cast<bool>(Pump)},
                                                   {"Tyre1", static_cast<bool>(Tyre1)},
                                                   {"Tyre2", static_cast<bool>(Tyre2)},
                                                   {"NextStageTick", static_cast<bool>(NextStageTick)}};
    for (auto [what, there] : needed)
        if (!there) missing += std::string(missing.empty() ? "" : ", ") + what;
    if (static_cast<int>(Stage1Cols.size()) != kSoapSpots)
        missing += Format("{}{} soap spots of {}", missing.empty() ? "" : ", ", Stage1Cols.size(), kSoapSpots);
    // The car can still be played as far as its pieces go; the tick needs all three steps.
    if (!missing.empty()) Log::Error("LevelManager_CarWash: the scene lacks {}", missing);
    GameManager* gm = GameManager::instance;
    if (gm && gm->carWashTutorial) {
        tutorialMode = true;
        PlayHand(TutorialHand, "CarWashTut1");
    }
    // The tutorial only adds the hand: every visit shows the first step's words, as it says them.
    ShowOnlyText(Text1);
    Show(Hose, false);
    Show(Sponge, false);
    // Said as the other lines are, so it waits for a caption being read out rather than talking over it.
    SceneKit::Say(*this, WashCar, 3);
    StartRoutine(ShowYourTurnText());
    // The car idles while it is washed.
    if (EngineSFX && EngineSFX->clip && !SoundManager::SfxMuted()) EngineSFX->Play();
    currentTime = OverallTime;
}

void LevelManager_CarWash::Stage1Bttn() {
    if (Stage1Completed) return;
    ItemSelected = Item::Soap;
    Show(Sponge, true);
    Show(Hose, false);
    ShowAll(Stage1Cols, true);
    ShowAll(Stage2Cols, false);
}

void LevelManager_CarWash::Stage2Bttn() {
    if (!Stage1Completed || Stage2Completed) return;
    ItemSelected = Item::Pump;
    Show(Sponge, false);
    Show(Hose, false);
    ShowAll(Stage1Cols, false);
    ShowAll(Stage2Cols, true);
}

void LevelManager_CarWash::Stage3Bttn() {
    if (!Stage1Completed || !Stage2Completed || Stage3Completed) return;
    ItemSelected = Item::Siren;
    Show(Sponge, false);
    Show(Hose, false);
    Show(Pump, false);
}

void LevelManager_CarWash::TestVisualSirens() {
    StartRoutine(SirenLights());
    PlayEffect(SirenSFX);
}

Routine LevelManager_CarWash::SirenLights() {
    Show(BlueLight, true);
    co_await WaitSeconds{0.2f};
    Show(BlueLight, false);
    Show(RedLight, true);
    co_await WaitSeconds{0.2f};
    Show(BlueLight, true);
    Show(RedLight, false);
    co_await WaitSeconds{0.2f};
    Show(BlueLight, false);
    Show(RedLight, true);
    co_await WaitSeconds{0.2f};
    Show(BlueLight, false);
    Show(RedLight, false);
    VisualTested = true;
}

void LevelManager_CarWash::PlaySoundingEffect() {
    Clips::Play(PlayerCar.get(), "Sounding");
    PlayEffect(CarHorn);
    SoundTested = true;
}

void LevelManager_CarWash::CheckSoap() {
    int washed = 0;
    for (auto& spot : Soaps)
        if (auto* soap = spot ? spot->GetComponent<CW_Soap>() : nullptr; soap && soap->WashedOff) ++washed;
    SoapWashedOff = washed;
}

void LevelManager_CarWash::Update() {
    // 1. Tyres.
    if (TyresPumped() == 2) {
        if (Shown(Pump)) PlayEffect(CompleteTool);
        Show(Pump, false);
        Stage2Completed = true;
        // Once the sirens are tested the hand points at the tick instead (step 8).
        if (tutorialMode && !BadgesStage && !Stage3Completed) PlayHand(TutorialHand, "CarWashTut3");
    }
    // 2. Soap.
    if (ItemSelected == Item::Soap) {
        // The dirt starts fading slowly with the first spot (once a wash: restarted it would
        // stand still at full dirt).
        if (Soaps.size() == 1)
            if (auto* clips = Dirt ? Dirt->GetComponent<ClipPlayer>() : nullptr; clips && clips->CurrentClip() != "FadeOut") {
                clips->SetSpeed("FadeOut", 0.05f);
                clips->Play("FadeOut");
            }
        if (Soaps.size() == kSoapSpots) {
            if (!Shown(Hose)) PlayEffect(CompleteTool);
            Show(Hose, true);
            ShowOnlyText(Text2);
            Show(Sponge, false);
        }
    }
    // 3. Wash count.
    if (SoapWashedOff < static_cast<int>(Soaps.size())) CheckSoap();
    // 4. Step 1 done, once a wash: repeated, it would take the tool from the hand every frame
    // and show its caption over the later ones.
    if (!Soaps.empty() && SoapWashedOff >= static_cast<int>(Soaps.size()) && !Stage1Completed) {
        Stage1Completed = true;
        // A quick washer still sees the car come clean: what dirt is left fades at once.
        if (auto* clips = Dirt ? Dirt->GetComponent<ClipPlayer>() : nullptr; clips && clips->IsPlaying("FadeOut"))
            clips->SetSpeed("FadeOut", 1);
        ShowAll(Soaps, false);
        if (Shown(Hose)) PlayEffect(CompleteTool);
        Show(Hose, false);
        ItemSelected = Item::None;
        Show(Text1, false);
        Show(Text2, false);
        // After a splash from the puddle the tyres may be done already: step 7 asks for the sirens.
        Show(Text3, !Stage2Completed);
        if (tutorialMode && TyresPumped() == 0) PlayHand(TutorialHand, "CarWashTut2");
    }
    // 5. The tick.
    if (!complete && NextStageTick && !NextStageTick->activeSelf() && Stage1Completed && Stage2Completed && Stage3Completed)
        NextStageTick->SetActive(true);
    // 6. A tool in hand needs no hand showing the way.
    if (ItemSelected != Item::None) PlayHand(TutorialHand, "Empty");
    // 7. The car's look.
    const int pumped = TyresPumped();
    if (PlayerCar)
        if (auto* car = PlayerCar->GetComponent<SpriteRenderer>())
            car->sprite = pumped == 2 ? fullPumped : pumped == 1 ? halfPumped : noPumped;
    if (pumped == 2) {
        // The pump is put down; a sponge picked up again after a splash from the puddle stays in
        // the hand, or the car could never be washed again.
        if (ItemSelected == Item::Pump) ItemSelected = Item::None;
        if (Stage1Completed && !Shown(Text4) && !Shown(Text5)) ShowOnlyText(Text4);
    }
    // 8. Siren tools.
    if (SoundTested && VisualTested) {
        if (!Stage3Completed) PlayEffect(CompleteTool);
        Stage3Completed = true;
        if (tutorialMode) PlayHand(TutorialHand, "CarWashTut 4");
    }
    LevelManager::Update();
}

void LevelManager_CarWash::LoadBadgesStage() {
    PlayEffect(CarHorn);
    Show(Hose, false);
    Show(Pump, false);
    Show(Sponge, false);
    PlayHand(TutorialHand, "CarWashTut 4");
    if (!Shown(Text5)) ShowOnlyText(Text5);
    if (!BadgesStage) {
        ShowAll(FirstStageComps, false);
        ShowAll(BadgesStageComps, true);
        Show(NextStageTick, false);
        BadgesStage = true;
        SceneKit::Say(*this, BadgesAudio, 0.3f);
        return;
    }
    Show(NextStageTick, false);
    ShowAll(FirstStageComps, false);
    ShowAll(BadgesStageComps, false);
    Show(Badges, false);
    complete = true;
    if (tutorialMode)
        if (GameManager* gm = GameManager::instance) gm->carWashTutorial = false;
    if (TutorialHand) TutorialHand->sceneObject().SetActive(false);
    StartRoutine(CompletionWait());
}

Routine LevelManager_CarWash::CompletionWait() {
    if (GameManager* gm = GameManager::instance) gm->hasPlayedCarWash = true;
    StartRoutine(ShowText());
    co_await WaitSeconds{3.1f};
    if (EngineSFX) EngineSFX->SetEnabled(false);
    CompleteLevel(5);
}
