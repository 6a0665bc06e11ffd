// Gaining a rank, the star counter, the rank icon and the try-again screen's rank panel.
#include <cstdio>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/level_screens.h"
#include "core/menu_rank_popup.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

// Moves up exactly one rank along the nextRank chain and does nothing once there is no next rank.
// The star total is not checked here, so the caller decides when a rank is earned.
void GameManager::OnRankUp() {
    if (!nextRank) return;
    Log::Info("RankedUp");
    // Logged before the shift below: afterwards nextRank is the rank beyond the one gained, and
    // null when the last has just been reached.
    Analytics::Active().LogEvent("Rank", "RankedUp", nextRank->RankName);
    lastRank = currentRank;
    currentRank = nextRank;
    nextRank = currentRank->nextRank;
    // Started here, on the persistent object, so a scene change cannot swallow the fanfare.
    if (auto* sm = SoundManager::instance.get()) StartRoutine(sm->PlaySoundEffect(1, RankUp));
    // Shown only after currentRank has moved, because enabling the popup runs
    // Menu_RankPopup::OnEnable, which reads the new rank's name and icon from it.
    if (ReferenceManager* refs = ReferenceManager::Main(); refs && refs->RankUp) refs->RankUp->SetActive(true);
}

void GameManager::AssignStarsToUI() {
    SceneObject* text = SceneObject::Find("StarsAmount");
    if (!text) return;
    char buf[16];
    // Pads to four digits, so 37 stars read "0037"; a larger total simply takes more digits.
    std::snprintf(buf, sizeof buf, "%04d", currentStars);
    Widgets::SetText(text, buf);
}

void GameManager::AssignRankIconToUI() {
    SceneObject* icon = SceneObject::Find("RankIcon");
    if (icon && currentRank) Widgets::SetSprite(icon, currentRank->RankIcon);
}

// Fills the panel in one of three ways: the final rank writes its own star text and nothing else,
// a rank without a successor gets a full bar, and otherwise the bar shows progress towards
// nextRank.
void GameManager::AssignRankStatsToTimerScreen() {
    ReferenceManager* refs = ReferenceManager::Main();
    UI_TryAgain* ui = refs && refs->TryAgainScreen ? refs->TryAgainScreen->GetComponent<UI_TryAgain>() : nullptr;
    if (!ui) return;
    if (IsFinalRank(currentRank)) {
        Widgets::SetText(ui->RankStarsCommissioner.get(), std::to_string(currentStars));
        return;
    }
    Widgets::SetText(ui->curRank.get(), currentRank ? currentRank->RankName : kNoRankName);
    if (!nextRank) {
        Widgets::SetText(ui->nextRank.get(), "");
        Widgets::SetText(ui->RankStars.get(), std::to_string(currentStars));
        Widgets::SetFill(ui->ProgressBar.get(), 1);
        return;
    }
    Widgets::SetText(ui->nextRank.get(), nextRank->RankName);
    Widgets::SetText(ui->RankStars.get(), std::to_string(currentStars) + "/" + std::to_string(nextRank->StarsToThisRank));
    // The bar measures only the stretch between two ranks, while the text above shows totals. With
    // ranks at 10 and 20 stars, 15 stars read "15/20" and fill 5/10 = 0.5. The casts keep the
    // division from truncating to 0. With no rank held, each star adds a quarter.
    float fill = currentRank ? static_cast<float>(currentStars - currentRank->StarsToThisRank) /
                                   static_cast<float>(nextRank->StarsToThisRank - currentRank->StarsToThisRank)
                             : static_cast<float>(currentStars) * 0.25f;
    Widgets::SetFill(ui->ProgressBar.get(), fill);
}

void Menu_RankPopup::OnEnable() {
    if (AchievementsMenu && AchievementsBlackout) {
        if (AchievementsMenu->activeSelf()) AchievementsMenu->SetActive(false);
        if (AchievementsBlackout->activeSelf()) AchievementsBlackout->SetActive(false);
    }
    AssignStats();
}

void Menu_RankPopup::AssignStats() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->currentRank) return;
    Widgets::SetText(RankName.get(), gm->currentRank->RankName);
    Widgets::SetSprite(RankIcon.get(), gm->currentRank->RankIcon);
}

// The popup's object is still used after the reload is requested, so this relies on the reload not
// destroying it within the call.
void Menu_RankPopup::Close() {
    SceneManager::ReloadActiveScene();
    sceneObject().SetActive(false);
}

void CM_Rank::Start() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->currentRank) return;
    // RankID counts from 1 and the lists from 0. With RankID 3, entries 0 to 2 are shown as
    // reached, 3 to 9 as still needing stars, and entry 2 gets the RankOL mark.
    const int k = gm->currentRank->RankID;
    // Answers null for an index outside the list, so the fixed range of ten below also works with
    // shorter lists.
    auto at = [](std::vector<Ref<SceneObject>>& list, int i) -> SceneObject* {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
    };
    auto child = [](SceneObject* o, const char* name) -> SceneObject* {
        Transform* t = o ? o->transform.Find(name) : nullptr;
        return t ? &t->sceneObject() : nullptr;
    };
    for (int i = 0; i <= k - 1; ++i) {
        Widgets::Show(child(at(Ranks, i), "Disabled"), false);
        Widgets::Show(at(RankTicks, i), true);
        Widgets::Show(child(at(Ranks, i), "StarNeeded"), false);
    }
    for (int i = 9; i >= k; --i) {
        Widgets::Show(at(RankTicks, i), false);
        Widgets::Show(child(at(Ranks, i), "StarNeeded"), true);
    }
    Widgets::Show(at(RankOL, k - 1), true);
}
