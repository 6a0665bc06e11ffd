/*
 * Assigns the static hooks and wraps the build step of the game manager template, so it has to run
 * before that template is built for the timer to be on the object.
 */
#include "app/services.h"

#include "audio/sound_manager.h"
#include "core/ads_hooks.h"
#include "core/scene_kit.h"
#include "screens/main_menu.h"
#include "services/parental_gate.h"
#include "services/services.h"
#include "services/show_notification.h"

void ConnectServices() {
    AdsHooks::EnsureAdvertObjects = Services::EnsureServiceObjects;
    AdsHooks::ShowInterstitial = Services::ShowInterstitial;
    ParentalGate::voiceMuted = [] { return SoundManager::SfxMuted(); };
    // The comeback timer lives on the progress object, with the menu's three rewards.
    SceneKit::gameManagerTemplate.build = [base = SceneKit::gameManagerTemplate.build](SceneObject& root) {
        // The earlier build, if any, runs first; a second ConnectServices call would wrap this
        // wrapper and add a second timer.
        if (base) base(root);
        root.AddComponent<ShowNotification>().thisRewards = MainMenuScene::ComebackRewards();
    };
}
