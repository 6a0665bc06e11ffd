// The well-done screen's completion sequence: star icons, the rank bar filling towards the
// next rank (and past it), the rank-up, then the stars are added and continue appears.
#include <string>

#include "core/activities.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/level_screens.h"
#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace {
SceneObject* Named(const char* name) { return SceneObject::Find(name); }
void Hide(SceneObject* obj) { Widgets::Show(obj, false); }
std::string Ratio(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

// A hidden object by name inside a subtree (Find only answers active objects).
SceneObject* FindUnder(SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (Transform* child : root->transform.Children())
        if (SceneObject* hit = FindUnder(&child->sceneObject(), name)) return hit;
    return nullptr;
}

void ShowIcons(UI_WellDoneScreen& ui, const StarIcons& icons) {
    using Kind = StarIcons::Kind;
    Ref<SceneObject>* row[3] = {&ui.Star_1, &ui.Star_2, &ui.Star_3};
    if (icons.kind == Kind::Double) row[0] = &ui.DoubleStar1, row[1] = &ui.DoubleStar2, row[2] = &ui.DoubleStar3;
    if (icons.kind == Kind::Triple) row[0] = &ui.TripleStar1, row[1] = &ui.TripleStar2, row[2] = &ui.TripleStar3;
    for (int i = 0; i < icons.count && i < 3; ++i) Widgets::Show(row[i]->get(), true);
    Widgets::Show(ui.SingleStarText.get(), icons.single());
    Widgets::Show(ui.MultipleStarText.get(), !icons.single());
}

// The award of a running sequence, pending on the progress singleton until it is added: at the
// end of the sequence, or when the sequence is cut short (the scene left, the game closed), so
// the child keeps a win whatever ends the screen.
class PendingAward {
public:
    PendingAward(GameManager& gm, int stars) : gm(&gm), stars(stars) { gm.pendingStars += stars; }
    ~PendingAward() { Add(); }
    PendingAward(const PendingAward&) = delete;
    PendingAward& operator=(const PendingAward&) = delete;
    void Add() {
        if (!gm || stars == 0) return;
        gm->pendingStars -= stars;
        gm->AddStars(stars);
        stars = 0;
    }

private:
    Ref<GameManager> gm;
    int stars;
};

// Share of the way from the current rank to the next (or from nothing, a quarter a star).
float RankShare(int stars, const Rank* current, const Rank* next) {
    if (!current) return static_cast<float>(stars) * 0.25f;
    return static_cast<float>(stars - current->StarsToThisRank) / static_cast<float>(next->StarsToThisRank - current->StarsToThisRank);
}
}  // namespace

Routine LevelManager::CompleteLevelEnumeration(int StarsRewarded) {
    // Held weakly across the waits: the routine ends quietly if the progress or the screen goes first.
    Ref<GameManager> gm = GameManager::instance.get();
    ReferenceManager* refs = ReferenceManager::Main();
    if (!ShowCompletionScreen) {
        co_await WaitSeconds{1};
        if (GameManager::instance) StartRoutine(GameManager::instance->OnFinishedLevel(SceneManager::ActiveSceneName()));
        co_return;
    }
    if (!gm || !refs) co_return;
    const int award = StarAward(StarsRewarded, Difficulty, isDoubleStars, isTripleStars);
    PendingAward pending(*gm, award);
    if (const Activity* activity = Activities::ByScene(SceneManager::ActiveSceneName()); activity && activity->completionFlag)
        gm->AchievementSpecifics.MinigameFlag(activity->completionFlag) = true;

    SceneObject* screen = refs->WellDoneScreen.get();
    if (screen) screen->SetActive(true);
    gm->playerHasControl = false;
    if (screen && screen->activeInHierarchy()) Hide(Named("BaseUICanvas"));
    Widgets::Show(Named("Stars") ? Named("Stars") : FindUnder(screen, "Stars"), true);
    Ref<SceneObject> continueButton = Named("ContinueButton");
    Hide(continueButton.get());

    Ref<UI_WellDoneScreen> ui = screen ? screen->GetComponent<UI_WellDoneScreen>() : nullptr;
    Ref<SceneObject> rankBG = Named("RankProgressBG");
    Ref<UI_WellDoneScreen> panel = rankBG ? rankBG->GetComponentInParent<UI_WellDoneScreen>() : ui.get();
    const StarIcons icons = StarIconsFor(StarsRewarded, Difficulty, isDoubleStars, isTripleStars);
    if (ui && icons.kind != StarIcons::Kind::None) {
        ShowIcons(*ui, icons);
        if (panel) {
            Widgets::SetText(panel->PlusRankStars.get(), "+" + std::to_string(award));
            Widgets::SetText(panel->CommissionerPlusRankStars.get(), "+" + std::to_string(award));
        }
    }

    const Rank* current = gm->currentRank;
    // The rank aimed at is fixed for the whole sequence: at most one rank is gained here.
    const Rank* next = gm->nextRank;
    if (IsFinalRank(current)) {
        if (Named("RankProgress") && Named("curRank") && Named("nextRank") && Named("MaxRankText") && rankBG && panel) {
            Hide(Named("RankProgress"));
            Hide(Named("curRank"));
            Hide(Named("nextRank"));
            Widgets::SetImageEnabled(panel->CommissionerProgressBarBG.get(), false);
            Hide(panel->CommissionerProgressBar.get());
            Widgets::Show(panel->Commisioner.get(), true);
            Widgets::SetText(panel->CommissionerRankStars.get(), std::to_string(gm->currentStars));
            Hide(rankBG.get());
        }
    } else if (next && ui) {
        Widgets::SetText(ui->curRank.get(), current ? current->RankName : kNoRankName);
        Widgets::SetText(ui->nextRank.get(), next->RankName);
        Widgets::SetText(ui->RankStars.get(), Ratio(gm->currentStars, next->StarsToThisRank));
        Ref<SceneObject> bar = ui->ProgressBar;
        Widgets::SetFill(bar.get(), RankShare(gm->currentStars, current, next));

        if (isTripleStars) co_await WaitSeconds{0.5f};
        if (isDoubleStars) co_await WaitSeconds{0.5f};
        co_await WaitSeconds{1};
        if (!ui || !gm) co_return;

        const int total = gm->currentStars + award;
        const std::string full = Ratio(next->StarsToThisRank, next->StarsToThisRank);
        for (float e = 0; e < 2; e += Time::deltaTime) {
            const float t = e * 0.5f;
            if (total < next->StarsToThisRank) {
                Widgets::SetFill(bar.get(), Mathf::Lerp(Widgets::GetFill(bar.get()), RankShare(total, current, next), t));
            } else {
                if (total > next->StarsToThisRank) Widgets::SetText(ui->RankStars.get(), full);
                Widgets::SetFill(bar.get(), Mathf::Lerp(Widgets::GetFill(bar.get()), 1, t));
            }
            if (Widgets::GetFill(bar.get()) >= 0.975f) Widgets::SetText(ui->RankStars.get(), full);
            co_await NextFrame{};
            if (!ui || !gm) co_return;
        }

        if (!IsFinalRank(next)) {
            const Rank* after = next->nextRank;
            if (total > next->StarsToThisRank && after) {
                Widgets::Show(ui->Balloons.get(), true);
                for (float e = 0; e < 2; e += Time::deltaTime) {
                    Widgets::SetText(ui->curRank.get(), next->RankName);
                    Widgets::SetText(ui->nextRank.get(), after->RankName);
                    Widgets::SetText(ui->RankStars.get(), Ratio(total, after->StarsToThisRank));
                    Widgets::SetFill(bar.get(), Mathf::Lerp(0, RankShare(total, next, after), e * 0.5f));
                    co_await NextFrame{};
                    if (!ui || !gm) co_return;
                }
            }
            if (total >= next->StarsToThisRank) {
                Widgets::Show(ui->Balloons.get(), true);
                co_await WaitSeconds{1};
                if (!ui || !gm) co_return;
                gm->OnRankUp();
                if (gm->RankUpUI) {
                    gm->RankUpUI->SetActive(true);
                    SceneObject* label = FindUnder(gm->RankUpUI.get(), "NewRank");
                    if (label && gm->currentRank) Widgets::SetText(label, gm->currentRank->RankName);
                }
                Hide(rankBG.get());
            }
        } else if (total >= next->StarsToThisRank) {
            gm->OnRankUp();
            Hide(Named("RankProgress"));
            Hide(Named("curRank"));
            Hide(Named("nextRank"));
            if (panel) {
                Widgets::Show(panel->Commisioner.get(), true);
                Widgets::SetText(panel->CommissionerRankStars.get(), std::to_string(total));
                Widgets::SetText(panel->CommissionerPlusRankStars.get(), "+" + std::to_string(award));
            }
            Hide(rankBG.get());
        }
    }

    pending.Add();
    Widgets::Show(continueButton.get(), true);
    // The hint to tap continue comes with the button, the first time only.
    if (ui && !gm->hasShownCompleteMask) Widgets::Show(ui->Mask.get(), true);
    if (gm->nextRank && ui) Widgets::SetText(ui->RankStars.get(), Ratio(gm->currentStars, gm->nextRank->StarsToThisRank));
    co_await NextFrame{};
    // The stars are in and, a frame on, the controller's own unlock (made after the base
    // CompleteLevel) too: saved now rather than at the next loading scene, so a kill or a power
    // cut while the child looks at the well-done screen loses nothing.
    if (gm && gm->SaveAll()) Log::Info("LevelComplete: {} stars added and saved", award);
}
