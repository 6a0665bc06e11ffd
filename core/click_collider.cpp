/*
 * Handles a tap in stages: the masks answer any press, while everything after the click sound
 * needs a GameManager whose player has control. One tap can have several effects, since the scene
 * change runs as a routine while OnTouchDown goes on to the named call and the flags.
 */
#include "core/click_collider.h"

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/callables.h"
#include "core/coming_soon.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

void ClickCollider::OnTouchDown() {
    const bool showMasks = enableMasks && !Masks.empty();
    for (auto& m : Masks) Widgets::Show(m.get(), showMasks);

    GameManager* gm = GameManager::instance;
    if (!SoundManager::SfxMuted() && gm) PlayOnce(gm->GetComponent<AudioSource>(), SoundOnClick);
    if (!gm || !gm->playerHasControl) return;

    // An activity not built yet opens its coming-soon card instead.
    if (changeScene && !ComingSoon::OpenIfNotBuilt(SceneName)) StartRoutine(ChangeSceneRoutine());
    if (disableFirstTime && gm->firstTimeMinigameScreen) gm->firstTimeMinigameScreen = false;
    if (CallFunction) {
        bool called = false;
        // Climbs from this object to the root and calls every component that registered the name,
        // not just the first.
        for (Transform* t = &transform(); t; t = t->Parent())
            for (auto& c : t->sceneObject().Components())
                if (c.get() != this && Callables::Call(*c, FunctionName)) called = true;
        if (!called) Log::Warning("ClickCollider: nothing on \"{}\" answers \"{}\"", sceneObject().name(), FunctionName);
    }
    if (auto* am = AchievementsManager::instance.get()) {
        if (changeDogBool) am->foundDogInTown = true;
        if (changeSunFlowerBool) am->numMatch_Sunflower = true;
    }
}

void ClickCollider::Update() {
    GameManager* gm = GameManager::instance;
    // Brings the map hints back once the player has control. Only the outline is tested, so a
    // finger hidden on its own stays hidden.
    if (MapFinger && MapOutline && gm && gm->playerHasControl && !MapOutline->activeSelf()) {
        MapOutline->SetActive(true);
        MapFinger->SetActive(true);
    }
}

Routine ClickCollider::ChangeSceneRoutine() {
    // The loading scene reads SceneToLoad, so a tap that goes there continues to the map.
    if (GameManager::instance) GameManager::instance->SceneToLoad = SceneNames::kMap;
    ReferenceManager* refs = ReferenceManager::Main();
    SceneObject* star = refs ? refs->SceneChangeStar.get() : nullptr;
    // The transition star is part of every scene with tap targets; without it, change at once.
    if (star) {
        Clips::Play(star, "ChangeScene");
        // Lets the star finish its clip before the scene is replaced.
        co_await WaitSeconds{Clips::Length(star, "ChangeScene")};
    }
    // A scene that cannot load (the engine says which): the star shrinks away again.
    if (!SceneManager::LoadScene(SceneName) && star) Clips::Play(star, "StartScene");
}
