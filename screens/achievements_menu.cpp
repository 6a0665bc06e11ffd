#include "screens/achievements_menu.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"

bool Menu_Achievements::isOpen = false;

void AchievementReferences::OnClaimButtonPressed() {
    if (!thisAch || thisAch->Claimed || !thisAch->Complete) return;
    if (auto* am = AchievementsManager::instance) std::erase(am->UnseenAchievements, thisAch);
    if (!SoundManager::SfxMuted())
        if (auto* source = GetComponent<SoundSource>()) source->PlayOneShot(ClaimClip);
    if (GameManager::instance) GameManager::instance->currentStars += thisAch->RewardsCount;
    thisAch->Claimed = true;
    Widgets::Show(ClaimedTick.get(), true);
    Widgets::Show(ClaimedEffect.get(), true);
    Widgets::Show(ClaimBttn.get(), false);
}

void Menu_Achievements::ChangeMenuState() {
    if (!SoundManager::SfxMuted())
        if (auto* source = GetComponent<SoundSource>()) source->PlayOneShot(OpenMenuSFX);
    const bool closing = isOpen;
    if (closing) CloseMenu();
    else OpenMenu();
    for (auto& m : Masks) Widgets::Show(m.get(), closing);
}

void Menu_Achievements::OpenMenu() {
    Log::Info("Achievements");
    Analytics::Active().SetCurrentScreen("Achievements");
    AchievementsManager* am = AchievementsManager::instance;
    // A copy is ordered: the manager's list keeps the positions its rules are tied to.
    std::vector<AchievementPtr> order = am ? am->Achievements : std::vector<AchievementPtr>{};
    std::stable_sort(order.begin(), order.end(), [](const AchievementPtr& a, const AchievementPtr& b) { return a->Complete && !b->Complete; });
    Widgets::Show(MenuBody.get(), true);
    Widgets::Show(MenuBlackout.get(), true);
    isOpen = true;
    if (!Content || !Achievement) return;
    for (const AchievementPtr& a : order) {
        SceneObject& row = Instantiate(Achievement, &Content->transform);
        auto* r = row.GetComponent<AchievementReferences>();
        if (!r) continue;
        r->thisAch = a;
        Widgets::SetSprite(r->Head.get(), a->Head);
        Widgets::SetText(r->Name.get(), a->Name);
        Widgets::SetText(r->Desc.get(), a->Desc);
        if (a->usesProgressBar) {
            Widgets::Show(r->ProgressBar.get(), true);
            Widgets::SetFill(r->ProgressBarFill.get(), a->Complete || a->Claimed ? 1.0f : a->Progress);
        }
        if (a->Complete && a->Claimed) {
            Widgets::Show(r->ClaimBttn.get(), false);
            Widgets::Show(r->ClaimedTick.get(), true);
            Widgets::SetImageEnabled(r->Lock.get(), false);
        } else if (a->Complete) {
            Widgets::SetInteractable(r->ClaimBttn.get(), true);
            Widgets::SetColor(r->Stars.get(), Color{1, 1, 1, 1});
            Widgets::SetImageEnabled(r->Lock.get(), false);
        }
    }
    Widgets::SetScroll(Content->transform.Parent() ? &Content->transform.Parent()->sceneObject() : nullptr, 1);
}

void Menu_Achievements::CloseMenu() {
    if (Content)
        for (Transform* row : Content->transform.Children()) Destroy(row->sceneObject());
    Widgets::Show(MenuBody.get(), false);
    Widgets::Show(MenuBlackout.get(), false);
    isOpen = false;
}

void Menu_Achievements::Update() {
    AchievementsManager* am = AchievementsManager::instance;
    const bool unseen = am && !am->UnseenAchievements.empty();
    if (Shimmer && Shimmer->activeSelf() != unseen) Shimmer->SetActive(unseen);
    if (AlertIcon && AlertIcon->activeSelf() != unseen) AlertIcon->SetActive(unseen);
}

// The flag is shared by every menu; a menu that goes with its scene leaves it closed.
void Menu_Achievements::OnDestroy() { isOpen = false; }

namespace AchievementsMenuUI {
using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

namespace {
Prefab RowTemplate() {
    return Prefab{"AchievementRow", [](SceneObject& row) {
        auto& r = row.AddComponent<AchievementReferences>();
        row.AddComponent<SoundSource>();
        Element(row, "RowBack", "ui/achievement_row");
        r.Head = Element(row, "Head");
        r.Lock = Element(row, "Lock", "ui/lock");
        r.Name = Label(row, "Name", "");
        r.Desc = Label(row, "Desc", "");
        r.Stars = Element(row, "RewardStars", "ui/star");
        Widgets::SetColor(r.Stars.get(), Color{0.5f, 0.5f, 0.5f, 1});
        Ref<AchievementReferences> self = r;
        r.ClaimBttn = ButtonElement(row, "ClaimButton", "ui/button_claim", [self] { if (self) self->OnClaimButtonPressed(); });
        Widgets::SetInteractable(r.ClaimBttn.get(), false);
        r.ClaimedTick = Element(row, "ClaimedTick", "ui/tick", false);
        r.ClaimedEffect = Element(row, "ClaimedEffect", "ui/sparkle", false);
        r.ProgressBar = Element(row, "ProgressBar", "ui/progress_back", false);
        r.ProgressBarFill = Element(*r.ProgressBar, "ProgressBarFill", "ui/progress_fill");
    }};
}
}  // namespace

Menu_Achievements& Build(ReferenceManager& refs) {
    SceneObject& root = SceneObject::Create("AchievementsMenu");
    auto& menu = root.AddComponent<Menu_Achievements>();
    root.AddComponent<SoundSource>();
    Ref<Menu_Achievements> handler = menu;
    SceneObject& button = ButtonElement(root, "AchievementsButton", "ui/button_achievements", [handler] { if (handler) handler->ChangeMenuState(); });
    menu.MenuBttn = button;
    menu.Shimmer = Element(button, "Shimmer", "ui/shimmer", false);
    menu.AlertIcon = Element(button, "AlertIcon", "ui/alert_icon", false);
    menu.MenuBlackout = ButtonElement(root, "MenuBlackout", "ui/blackout", [handler] { if (handler) handler->ChangeMenuState(); });
    menu.MenuBlackout->SetActive(false);
    SceneObject& body = Element(root, "MenuBody", "ui/panel_achievements", false);
    Label(body, "Title", "Achievements");
    SceneObject& scroll = Element(body, "ScrollView");
    menu.Content = Element(scroll, "Content");
    menu.MenuBody = body;
    menu.Achievement = RowTemplate();
    refs.AchievementsButton = button;
    return menu;
}
}  // namespace AchievementsMenuUI
