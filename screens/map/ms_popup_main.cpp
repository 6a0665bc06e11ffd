/*
 * Runs the popup of one minigame, from opening to starting or closing it. The star images are the
 * selection itself: MS_LevelPopup sets them, and Update lets the play button work only while one
 * is lit. Both ways to start set unlimitedMatchSweets and then go through LoadLevel, which hands
 * the scene name to GameManager and opens the loading scene. ClosePopup clears the selection and
 * gives the map back.
 */
#include "screens/map/ms_popup_main.h"

#include "audio/sound_manager.h"
#include "core/coming_soon.h"
#include "core/game_manager.h"
#include "core/rank.h"
#include "core/reference_manager.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "screens/map/map_level.h"
#include "screens/map/map_selection_menu.h"

SceneObject* MS_PopupMain::Star(int k) const {
    switch (k) {
        case 1: return Star1.get();
        case 2: return Star2.get();
        case 3: return Star3.get();
        case 4: return Star4.get();
        case 5: return Star5.get();
        case 6: return Star6.get();
        default: return nullptr;
    }
}

bool MS_PopupMain::AnyStarSelected() const {
    for (int k = 1; k <= 6; ++k)
        if (Star(k) && Widgets::ImageEnabled(Star(k))) return true;
    return false;
}

void MS_PopupMain::OnEnable() {
    Log::Info("Level Selected");
    Analytics::Active().SetCurrentScreen("Level_Selected");
    loading = false;
    Widgets::Show(Mask.get(), false);
    GameManager* gm = GameManager::instance;
    // lvlID counts from 1, so slot 1 reads entry 0; the range check has to come before the
    // subtraction is used as an index.
    if (gm && gm->isFirstTimeMinigameOpened && MapSelect && lvlID >= 1 && lvlID <= static_cast<int>(MapSelect->lvlOutlines.size())) {
        SceneObject* outline = MapSelect->lvlOutlines[static_cast<size_t>(lvlID - 1)].get();
        Transform* parent = outline ? outline->transform.Parent() : nullptr;
        Map_Level* level = parent ? parent->sceneObject().GetComponent<Map_Level>() : nullptr;
        // The sweets' popup at the top rank carries the unlimited button instead of the hint.
        if (level && !level->isLocked && !(lvlID == 1 && IsFinalRank(gm->currentRank))) Widgets::Show(Mask.get(), true);
    }
    for (auto& m : Masks) Widgets::Show(m.get(), false);
}

void MS_PopupMain::Update() { Widgets::SetInteractable(PlayBttn.get(), AnyStarSelected()); }

void MS_PopupMain::ChangeScene() {
    GameManager* gm = GameManager::instance;
    // The first start ends the hint: OnEnable shows Mask only while this flag is set.
    if (gm) gm->isFirstTimeMinigameOpened = false;
    auto* source = GetComponent<AudioSource>();
    // A second tap while the source is still playing does not stack the sounds.
    if (!SoundManager::SfxMuted() && source && !source->isPlaying()) {
        source->PlayOneShot(SoundOnPlay);
        source->PlayOneShot(DialogueOnPlay);
    }
    // Reset before loading, so that an earlier unlimited run does not carry over into a normal
    // one.
    if (gm) gm->unlimitedMatchSweets = false;
    StartRoutine(LoadLevel());
}

void MS_PopupMain::ChangeSceneUnlimited(const std::string& levelName) {
    if (!SoundManager::SfxMuted())
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(SoundOnPlay);
    // The argument only decides whether to go on; LoadLevel still opens the popup's own LevelName.
    if (levelName != "Match Sweets") return;
    Analytics::Active().LogEvent("UnlimitedLevel", "Started", "LevelName");
    if (GameManager::instance) GameManager::instance->unlimitedMatchSweets = true;
    StartRoutine(LoadLevel());
}

Routine MS_PopupMain::LoadLevel() {
    // Further taps during the star transition end here, so the scene is loaded once. The flag is
    // set only after the checks below, which lets the player try again after a coming-soon card or
    // a missing scene.
    if (loading) co_return;
    // A minigame not built yet shows its coming-soon card over the popup.
    if (ComingSoon::OpenIfNotBuilt(LevelName)) co_return;
    if (!SceneCatalogue::Has(LevelName)) {
        Log::Error("MS_PopupMain: the minigame scene \"{}\" is missing; staying on the map", LevelName);
        co_return;
    }
    loading = true;
    ReferenceManager* refs = ReferenceManager::Main();
    // Without a transition star there is nothing to wait for and the load follows at once.
    if (SceneObject* star = refs ? refs->SceneChangeStar.get() : nullptr) {
        Clips::Play(star, "ChangeScene");
        co_await WaitSeconds{Clips::Length(star, "ChangeScene")};
    }
    Analytics::Active().LogEvent("Level", "Started", "LevelName");
    // Set before the loading scene is requested, since the name is passed on in no other way here.
    if (GameManager::instance) GameManager::instance->SceneToLoad = LevelName;
    SceneManager::LoadScene(SceneNames::kLoading);
}

void MS_PopupMain::ClosePopup() {
    Widgets::Show(Mask.get(), false);
    if (!SoundManager::SfxMuted())
        if (SceneObject* cam = SceneObject::FindWithTag("MainCamera"))
            if (auto* source = cam->GetComponent<AudioSource>()) source->PlayOneShot(SoundOnClose);
    for (auto& m : Masks) Widgets::Show(m.get(), true);
    // Clears the selection, so the stars of one minigame do not stay lit when the popup opens for
    // the next.
    for (int k = 1; k <= 6; ++k) Widgets::SetImageEnabled(Star(k), false);
    Widgets::Show(Diff1.get(), false);
    Widgets::Show(Diff2.get(), false);
    Widgets::Show(Diff3.get(), false);
    sceneObject().SetActive(false);
    ReferenceManager* refs = ReferenceManager::Main();
    if (refs) {
        Widgets::Show(refs->LevelBlackout.get(), false);
        Widgets::SetInteractable(refs->AchievementsButton.get(), true);
    }
    Widgets::Show(PlayUnlimitedBttn.get(), false);
}
