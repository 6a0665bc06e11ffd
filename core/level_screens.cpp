/*
 * Reports each end screen to the log and analytics whenever it is enabled, and carries out the
 * try-again screen's two exits, which both call the interstitial hook before leaving the level.
 */
#include "core/level_screens.h"

#include "audio/sound_manager.h"
#include "core/ads_hooks.h"
#include "core/game_manager.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

void UI_TryAgain::OnEnable() {
    Log::Info("LevelFailed");
    Analytics::Active().SetCurrentScreen("LevelFailed");
}

void UI_TryAgain::TryAgainBttn() {
    AdsHooks::ShowInterstitialIfLoaded();
    SceneManager::ReloadActiveScene();
}

void UI_TryAgain::ExitBttn() {
    AdsHooks::ShowInterstitialIfLoaded();
    // Without a game manager the scene stays as it is, since the manager's routine does the
    // leaving.
    if (GameManager* gm = GameManager::instance) StartRoutine(gm->OnFinishedLevel(SceneManager::ActiveSceneName()));
}

void UI_WellDoneScreen::OnEnable() {
    Log::Info("LevelSuccess");
    Analytics::Active().SetCurrentScreen("LevelSuccess");
    GameManager* gm = GameManager::instance;
    // The continue hint (Mask) shows with the continue button, at the end of the star count.
    if (RateUs && gm && !gm->hasRated && !gm->shownRateMe_Minigame) {
        RateUs->SetActive(true);
        // Kept on the manager rather than this screen, so the prompt is not raised again by the
        // next level's newly built screen.
        gm->shownRateMe_Minigame = true;
    }
}

void UI_WellDoneScreen::PlaySFX(const AudioClipPtr& Sound) {
    if (SoundManager::SfxMuted() || !Sound) return;
    PlayOnce(GetComponent<AudioSource>(), Sound);
}
