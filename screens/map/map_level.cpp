/*
 * Turns a tap on a map icon into the shared minigame popup, filled for that icon. The touch
 * handler gives its feedback at once and starts a routine, which waits briefly, finds the popup
 * through the ReferenceManager and writes this icon's texts, picture, scene and slot into it. The
 * slot's progress is copied from the GameManager first, because both the spoken lines and the
 * difficulty rows depend on it. A locked icon ends at the rank and star requirement; an unlocked
 * one goes on to mark its levels.
 */
#include "screens/map/map_level.h"

#include "audio/sound_manager.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "screens/map/map_selection_menu.h"
#include "screens/map/ms_popup_main.h"

namespace {
constexpr Color kOpenText{1, 1, 1, 1};
constexpr Color kLockedText{0.85f, 0.1f, 0.1f, 1};

// Null while there is no manager or no popup object, so callers test the result before using it.
MS_PopupMain* ThePopup() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->LevelPopup ? refs->LevelPopup->GetComponent<MS_PopupMain>() : nullptr;
}

void MarkLevel(SceneObject* star, SceneObject* text, SceneObject* lock, bool open) {
    Widgets::Show(star, open);
    Widgets::SetColor(text, open ? kOpenText : kLockedText);
    Widgets::Show(lock, !open);
}
}  // namespace

std::string StarsToUnlockText(int starsMissing) {
    return "YOU NEED " + std::to_string(starsMissing) + " MORE STARS \n TO UNLOCK THIS MINIGAME";
}

void Map_Level::Start() {
    GameManager* gm = GameManager::instance;
    // Decided once, at start: without a GameManager or below the final rank the badge is hidden.
    Widgets::Show(newGMPopup.get(), showNewGMPopupWhenCommissioner && gm && IsFinalRank(gm->currentRank));
}

void Map_Level::OnTouchDown() {
    if (!SoundManager::SfxMuted())
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(SoundOnClick);
    MS_PopupMain* popup = ThePopup();
    if (popup && popup->MapSelect) Widgets::Show(popup->MapSelect->DifficultySpeechBubble.get(), false);
    // Control is tested at the touch, before the wait; the click sound and the hiding of the
    // bubble happen even without it.
    if (GameManager::instance && GameManager::instance->playerHasControl) StartRoutine(OpenWindow(WaitTime));
}

Routine Map_Level::OpenWindow(float waitTime) {
    co_await WaitSeconds{waitTime};
    ReferenceManager* refs = ReferenceManager::Main();
    GameManager* gm = GameManager::instance;
    MS_PopupMain* popup = ThePopup();
    // Tested after the wait, not before: if two taps are both waiting, the first opens the popup
    // and the second stops here instead of refilling it.
    if (!refs || !gm || !popup || popup->sceneObject().activeSelf()) co_return;

    Widgets::Show(refs->LevelBlackout.get(), true);
    // Set before activation, so whatever runs as the popup wakes already finds this slot.
    popup->lvlID = lvlID;
    popup->sceneObject().SetActive(true);
    Widgets::SetText(refs->LevelName.get(), LevelName);
    Widgets::SetText(refs->LevelDesc.get(), LevelDescription);
    Widgets::SetSprite(refs->LevelImage.get(), LevelImage);
    // Despite its name, this popup field takes the scene to open; the visible title went to the
    // label in refs.
    popup->LevelName = SceneName;
    Widgets::SetInteractable(refs->AchievementsButton.get(), false);

    // An ID outside the slots keeps the difficulty values already held.
    if (lvlID >= 1 && lvlID <= Activities::kSlotCount) {
        difficulty = gm->Slot(lvlID).curMax;
        maxDifficulty = gm->Slot(lvlID).max;
    }
    // The popup says which minigame it is, then (one line after the other) what is new about it.
    SceneKit::Say(*this, IntroLine);
    SoundManager* sm = SoundManager::instance;
    if (isLocked) {
        if (sm) SceneKit::SayOneOf(*this, sm->CustomisationLocked, "CustomisationLocked");
        // Never a negative count: the stars may already be there while the rank is still to come.
        int missing = RankToUnlock ? std::max(0, RankToUnlock->StarsToThisRank - gm->currentStars) : 0;
        // With 20 stars needed and 14 earned this asks for 6; with 25 earned, or no rank set, for
        // 0.
        Widgets::SetText(popup->starsToUnlockMinigame.get(), StarsToUnlockText(missing));
    } else if (difficulty > 1 && sm) {
        SceneKit::SayOneOf(*this, sm->LevelMenuOpens, "LevelMenuOpens");
    }
    if (hasUnlimited && IsFinalRank(gm->currentRank)) Widgets::Show(popup->PlayUnlimitedBttn.get(), true);

    if (isLocked) {
        Widgets::Show(popup->Unlocked.get(), false);
        Widgets::Show(popup->PlayBttn.get(), false);
        Widgets::Show(popup->Locked.get(), true);
        if (RankToUnlock) {
            Widgets::SetText(popup->RankName.get(), RankToUnlock->RankName);
            Widgets::SetSprite(popup->RankIcon.get(), RankToUnlock->RankIcon);
        }
        co_return;
    }
    Widgets::Show(popup->Unlocked.get(), true);
    Widgets::Show(popup->PlayBttn.get(), true);
    Widgets::Show(popup->Locked.get(), false);
    MarkLevels();
}

// Levels 1 to `difficulty` are open; once every level is done all stay open.
void Map_Level::MarkLevels() {
    // With difficulty 2 of 3, levels 1 and 2 show stars and white names, level 3 a padlock and a
    // red name.
    auto open = [this](int level) { return level <= difficulty; };
    switch (maxDifficulty) {
        case 1:
            Widgets::Show(Diff1.get(), true);
            if (Diff1_Star1 && Diff1_Text1) MarkLevel(Diff1_Star1.get(), Diff1_Text1.get(), Diff1_Lock1.get(), difficulty >= 1);
            break;
        case 2:
            Widgets::Show(Diff2.get(), true);
            MarkLevel(Diff2_Star1.get(), Diff2_Text1.get(), Diff2_Lock1.get(), open(1));
            MarkLevel(Diff2_Star2.get(), Diff2_Text2.get(), Diff2_Lock2.get(), open(2));
            break;
        case 3:
            Widgets::Show(Diff3.get(), true);
            MarkLevel(Diff3_Star1.get(), Diff3_Text1.get(), Diff3_Lock1.get(), open(1));
            MarkLevel(Diff3_Star2.get(), Diff3_Text2.get(), Diff3_Lock2.get(), open(2));
            MarkLevel(Diff3_Star3.get(), Diff3_Text3.get(), Diff3_Lock3.get(), open(3));
            break;
        default: break;
    }
}
