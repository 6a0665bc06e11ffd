/*
 * Runs the clothes stand, where the player steps through suits and hats with next and previous
 * buttons. Two indices, curSuit and curHat, hold the choice; Start sets them from the GameManager,
 * and the button methods move them, mostly through StepTo, which refuses a locked item and shows
 * the lock screen. After a successful move suitChange stores the choice in the GameManager and has
 * the character change. Update separately keeps the stand's two pictures in line with the indices.
 */
#include "screens/customisation/cm_clothes_stand.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/player.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "screens/customisation/ui_customisation.h"
#include "screens/customisation/ui_locked_screen.h"

namespace {
// Signed on purpose: the indices are int and are compared with this count.
int Count(const auto& list) { return static_cast<int>(list.size()); }
// 0 stands for no rank, whether the manager or its current rank is absent.
int CurrentRankId() {
    GameManager* gm = GameManager::instance;
    return gm && gm->currentRank ? gm->currentRank->RankID : 0;
}
bool Shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

bool CM_ClothesStand::Unlocked(const Rank* rankToUnlock) {
    // An item without a rank is open to everyone. Otherwise the player needs a rank, and one at
    // least as high: rank 3 opens items of ranks 1 to 3 and refuses rank 4.
    return !rankToUnlock || (CurrentRankId() > 0 && CurrentRankId() >= rankToUnlock->RankID);
}

// The index is not checked, so callers pass one within the list. An empty outfit slot gives null,
// which Unlocked treats as open.
const Rank* CM_ClothesStand::RankToUnlock(bool hat, int i) const {
    if (hat) return _hatList[static_cast<size_t>(i)].RankToUnlock;
    const Clothing* c = playerSuits[static_cast<size_t>(i)];
    return c ? c->RankToUnlock : nullptr;
}

// Moves one index if the target is open. On refusal the index stays as it was and the caller must
// return before suitChange. With needsRank, a player without a rank is refused even an item that
// asks for none; PreviousHat uses this.
bool CM_ClothesStand::StepTo(bool hat, int to, bool needsRank) {
    if ((needsRank && CurrentRankId() == 0) || !Unlocked(RankToUnlock(hat, to))) {
        ShowUnlockScreen(hat, to);
        return false;
    }
    (hat ? curHat : curSuit) = to;
    return true;
}

void CM_ClothesStand::Start() {
    Log::Info("Customisation");
    Analytics::Active().SetCurrentScreen("Customisation");
    GameManager* gm = GameManager::instance;
    // The lists go together; broken data keeps what all of them hold, so no index runs past one.
    const int suits = std::min(Count(Suits), Count(playerSuits)), hats = std::min({Count(HatList), Count(_hatList), Count(hatNames)});
    if (suits == 0 || hats == 0 || suits != Count(Suits) || suits != Count(playerSuits) || hats != Count(HatList) ||
        hats != Count(_hatList) || hats != Count(hatNames))
        Log::Error("CM_ClothesStand: the stand's lists do not match ({} suits, {} outfits, {} hats, {} hat records, {} skin names)",
                   Suits.size(), playerSuits.size(), HatList.size(), _hatList.size(), hatNames.size());
    // The counts are the smallest of each group, so these resizes can only shorten: 12 pictures
    // with 11 outfits leave 11 of each. From here on one index fits every list of its group.
    Suits.resize(static_cast<size_t>(suits));
    playerSuits.resize(static_cast<size_t>(suits));
    HatList.resize(static_cast<size_t>(hats));
    _hatList.resize(static_cast<size_t>(hats));
    hatNames.resize(static_cast<size_t>(hats));
    curSuit = gm ? gm->curSuitForCustomisation : 0;
    // An index saved against a longer list may no longer fit. With an empty stand this is expected
    // and not logged.
    if (curSuit < 0 || curSuit >= Count(Suits)) {
        if (!Suits.empty()) Log::Error("CM_ClothesStand: the saved suit {} is not on the stand; it shows suit 0", curSuit);
        curSuit = 0;
    }
    curHat = 0;
    // The hat is saved by name, not by index. suitChange stores the name from hatNames and this
    // searches HatName in _hatList, so both lists need the same names at the same positions. An
    // unknown name leaves hat 0, and with duplicates the last match wins.
    if (gm)
        for (int i = 0; i < Count(_hatList); ++i)
            if (_hatList[static_cast<size_t>(i)].HatName == gm->hatSkinName) curHat = i;
}

void CM_ClothesStand::Update() {
    // The range test covers an empty stand, where the index is 0 but there is no picture.
    // Comparing first means a sprite is set just when it differs.
    if (curSuit >= 0 && curSuit < Count(Suits) && Widgets::GetSprite(&sceneObject()) != Suits[static_cast<size_t>(curSuit)])
        Widgets::SetSprite(&sceneObject(), Suits[static_cast<size_t>(curSuit)]);
    if (curHat >= 0 && curHat < Count(HatList) && Widgets::GetSprite(Hats.get()) != HatList[static_cast<size_t>(curHat)])
        Widgets::SetSprite(Hats.get(), HatList[static_cast<size_t>(curHat)]);
    // Stored every frame so that Start finds the suit again on the next visit; the hat is stored
    // by suitChange instead.
    if (GameManager* gm = GameManager::instance) gm->curSuitForCustomisation = curSuit;
}

void CM_ClothesStand::ButtonSound() {
    GameManager* gm = GameManager::instance;
    if (gm && !SoundManager::SfxMuted()) PlayOnce(gm->GetComponent<AudioSource>(), BttnPressed);
}

void CM_ClothesStand::NextSuit() {
    // The hand prompts lead a new player through the buttons. While the first is showing, this
    // press also enables the other suit and hat buttons and moves on to the third prompt.
    if (UI_Customisation* ui = Screen.get(); ui && Shown(ui->handPrompt1)) {
        for (SceneObject* b : {ui->PrevBttn.get(), ui->NextHatBttn.get(), ui->PrevHatBttn.get()}) Widgets::SetInteractable(b, true);
        Widgets::Show(ui->handPrompt1.get(), false);
        Widgets::Show(ui->handPrompt3.get(), true);
    }
    ButtonSound();
    // Set before the lock is checked, so a press that ends at the lock screen counts too.
    if (AchievementsManager* am = AchievementsManager::instance) am->changedClothes = true;
    if (Suits.empty()) return;
    if (curSuit + 1 >= Count(Suits)) {
        curSuit = 0;  // round to the first, which is never locked
    } else if (!StepTo(false, curSuit + 1)) {
        return;
    }
    suitChange();
}

void CM_ClothesStand::PreviousSuit() {
    if (UI_Customisation* ui = Screen.get(); ui && Shown(ui->handPrompt2)) {
        Widgets::Show(ui->handPrompt2.get(), false);
        Widgets::Show(ui->handPrompt3.get(), true);
    }
    ButtonSound();
    if (AchievementsManager* am = AchievementsManager::instance) am->changedClothes = true;
    if (Suits.empty()) return;
    // Going back from the first suit wraps to the end of what is open, without asking StepTo. With
    // ten suits, rank 5 gives index 3, no rank gives -2 held to 0, and rank 20 gives 18 held to 9.
    // This relies on the suits being sorted by rank.
    if (curSuit == 0) {
        // The newest suit the rank has opened: one a rank from the second. A rank beyond the last
        // suit, or before the first, is held to the suits there are.
        curSuit = std::clamp(CurrentRankId() - 2, 0, Count(Suits) - 1);
    } else if (!StepTo(false, curSuit - 1)) {
        return;
    }
    suitChange();
}

void CM_ClothesStand::NextHat() {
    // The third prompt leads here from either suit button, and passing it makes the home button
    // usable.
    if (UI_Customisation* ui = Screen.get(); ui && Shown(ui->handPrompt3)) {
        Widgets::Show(ui->handPrompt3.get(), false);
        Widgets::Show(ui->handPrompt5.get(), true);
        Widgets::SetInteractable(ui->HomeBttnRef.get(), true);
    }
    ButtonSound();
    if (_hatList.empty()) return;
    if (curHat + 1 >= Count(_hatList)) {
        curHat = 0;  // round to the first, which is never locked
    } else if (!StepTo(true, curHat + 1)) {
        return;
    }
    suitChange();
}

void CM_ClothesStand::PreviousHat() {
    if (UI_Customisation* ui = Screen.get(); ui && Shown(ui->handPrompt4)) {
        Widgets::Show(ui->handPrompt4.get(), false);
        Widgets::Show(ui->handPrompt5.get(), true);
    }
    ButtonSound();
    if (_hatList.empty()) return;
    if (curHat == 0) {
        // Wraps to the last open hat. The loop runs to the end and keeps the latest match, so hats
        // need no order by rank: with hats 0, 1 and 3 open, it picks 3. If none is open, hat 0
        // stays.
        for (int i = 0; i < Count(_hatList); ++i)
            if (Unlocked(RankToUnlock(true, i))) curHat = i;
    } else if (!StepTo(true, curHat - 1, true)) {
        return;
    }
    suitChange();
}

void CM_ClothesStand::suitChange() {
    GameManager* gm = GameManager::instance;
    // The manager gets the new choice before ChangeClothing is called, so whatever reads it from
    // then on sees the new clothes. An empty outfit slot leaves the previous torso in place.
    if (gm) {
        if (curSuit < Count(playerSuits) && playerSuits[static_cast<size_t>(curSuit)])
            gm->curClothingTorsoID = playerSuits[static_cast<size_t>(curSuit)]->ID;
        if (curHat < Count(hatNames)) gm->hatSkinName = hatNames[static_cast<size_t>(curHat)];
    }
    if (SceneObject* character = SceneObject::Find("Character"))
        if (auto* player = character->GetComponent<Player>()) {
            player->ChangeClothing();
            // A little jump for joy in the new clothes.
            if (auto* moves = character->GetComponent<Animator>()) moves->Play("Celebrate", 0);
        }
    if (Shake) Shake->Play("New State");
    // rateMePending covers the second before the window appears. Without it, quick presses would
    // each start another routine, as shownRateMe_Customise is not set until the wait is over.
    if (gm && !gm->hasRated && !gm->shownRateMe_Customise && !rateMePending) {
        rateMePending = true;
        StartRoutine(ShowRateme());
    }
    // Each change restarts the idle wait, so the shake comes four seconds after the last change
    // and not after the first.
    StopRoutine(idleTimer);
    idleTimer = StartRoutine(NotHadInput());
}

// refused is the item the player tried to reach, not the one still selected. It is checked against
// its list before use, and an index out of range leaves the popup without new content.
void CM_ClothesStand::ShowUnlockScreen(bool hat, int refused) {
    Widgets::Show(lockedScreen.get(), true);
    SceneObject* popup = SceneObject::Find("ItemLocked");
    auto* locked = popup ? popup->GetComponent<UI_LockedScreen>() : nullptr;
    if (!locked) {
        Log::Error("CM_ClothesStand: there is no lock screen \"ItemLocked\" to show");
        return;
    }
    if (hat && refused >= 0 && refused < Count(_hatList))
        locked->ShowLockedHat(_hatList[static_cast<size_t>(refused)].HatUnlockSprite, _hatList[static_cast<size_t>(refused)].RankToUnlock);
    else if (!hat && refused >= 0 && refused < Count(playerSuits)) locked->ShowLockedClothes(playerSuits[static_cast<size_t>(refused)]);
}

Routine CM_ClothesStand::NotHadInput() {
    // Shakes once per wait; the next one needs another change of clothes.
    co_await WaitSeconds{4};
    if (Shake) Shake->Play("Shake");
}

Routine CM_ClothesStand::ShowRateme() {
    co_await WaitSeconds{1};
    // Cleared before the checks, so leaving early does not block a later request.
    rateMePending = false;
    GameManager* gm = GameManager::instance;
    // Tested again because the player may have rated, or seen the window, during the wait. The
    // flag set at the end keeps it from being offered here again.
    if (!gm || gm->hasRated || gm->shownRateMe_Customise) co_return;
    Widgets::Show(RateMeWindow.get(), true);
    gm->shownRateMe_Customise = true;
}
