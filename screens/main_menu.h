#pragma once
// The main menu: the start button to the police station, the settings panel (sound switches,
// privacy policy, terms, feedback e-mail, the consent button in the consent area, the version),
// the more-games panel, rate-us, and after an absence of 1, 3 or 7 days the comeback reward.
// Every link leaves through the application's parental gate.
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"
#include "services/show_notification.h"

class QZConsentForm;

class UI_MainMenu : public Component, public NotificationRewardTarget {
public:
    Ref<SceneObject> SettingsMenu, GamesMenu;
    const NotificationReward* Reward = nullptr;
    Ref<SceneObject> RewardText;
    Ref<SceneObject> RateUsBttnGO, MoreGamesBttnGO;
    Ref<SceneObject> RewardImage1, RewardImage2, RewardImage3, RewardImage4, RewardImage5, RewardImage6;
    Ref<SceneObject> RewardsMenu;
    Ref<QZConsentForm> ConsentForm;
    Ref<SceneObject> MainMenuCharacter;

    void Start() override;
    void Update() override;
    void SetReward(const NotificationReward* reward) override { Reward = reward; }

    void CheckMainMenu(bool fromStart);
    void ShowRewardsScreen();
    void RewardsClaimBttn();
    void CloseRewardsScreen();
    void StartGameBttn();
    void PlaySFX(const AudioClipPtr& sound);
    void RateUsBttn();
    void SettingsBttn();
    void GamesBttn();
    void ShowConsentForm();
    void HideConsentForm();

private:
    Routine RewardCheck();
    void TakeReward();
    static bool Showing(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
};

// The settings panel (and, with isTrueSettingsMenu false, the same look as the reward panel).
class UI_SettingsMenu : public Component {
public:
    bool isTrueSettingsMenu = true;
    Ref<SceneObject> settingsMenu, MainMenuCharacter;
    AudioClipPtr BttnPressed;
    Ref<SceneObject> SFXButton, MusicButton;
    SpritePtr MutedSFX, UnMutedSFX, MutedMusic, UnMutedMusic;
    Ref<SceneObject> MoreGamesBttnGO, ConsentFormBttn;
    Ref<SceneObject> ToSTransform;

    void OnEnable() override;
    void Update() override;
    void PrivacyPolicyBttn();
    void ToSBttn();
    void MuteSFX();
    void MuteMusic();
    void CloseSettings();
    void ContactBttn();

private:
    void Click();
};

// The more-games panel of the main menu.
class GameMenu : public Component {
public:
    Ref<SceneObject> MainMenuCharacter, MoreGamesGO;
    void OnEnable() override;
    void Update() override;
    void CloseGamesMenu();
};

// Shows one of its pictures, chosen at random, when it first becomes active.
class RandomTextSelection : public Component {
public:
    std::vector<SpritePtr> TutorialTexts;
    void Start() override;
};

namespace MainMenuScene {
void Build();
// The comeback rewards for 1, 3 and 7 days away: 2, 4 and 6 stars.
const std::vector<const NotificationReward*>& ComebackRewards();
}  // namespace MainMenuScene
