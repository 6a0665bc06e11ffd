/*
 * Builds the achievements menu in code and runs it. Build creates the canvas, the opening button
 * and a row template; the button, the blackout and the close button all lead to ChangeMenuState,
 * which opens or closes by the shared isOpen flag. Rows live just as long as the menu is open:
 * OpenMenu creates one for each achievement and CloseMenu destroys them. Claiming changes the
 * shared achievement itself, so the next opening shows the new state, and it shortens the
 * manager's unseen list, which Update watches to light the button's shimmer and alert.
 */
#include "screens/achievements_menu.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

// Static, so it outlives any one menu object; OnDestroy has to reset it, or the first press in the
// next scene would close instead of open.
bool Menu_Achievements::isOpen = false;

void AchievementReferences::OnClaimButtonPressed() {
    // Claimed is tested here and set below, so a second press on the same row pays no stars.
    if (!thisAch || thisAch->Claimed || !thisAch->Complete) return;
    // Taking it off the unseen list lets Update put out the shimmer and alert once the last one is
    // gone.
    if (auto* am = AchievementsManager::instance.get()) std::erase(am->UnseenAchievements, thisAch);
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), ClaimClip);
    if (GameManager::instance) GameManager::instance->currentStars += thisAch->RewardsCount;
    thisAch->Claimed = true;
    // The open row is changed in place, as rows are not rebuilt until the menu is opened again.
    // The effect is shown just at the moment of claiming; OpenMenu gives an already claimed row
    // the tick alone.
    Widgets::Show(ClaimedTick.get(), true);
    Widgets::Show(ClaimedEffect.get(), true);
    Widgets::Show(ClaimBttn.get(), false);
}

void Menu_Achievements::ChangeMenuState() {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), OpenMenuSFX);
    // Kept before the call because OpenMenu and CloseMenu both change isOpen. The masks below need
    // the old value: they are hidden when the menu opens and come back when it closes.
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
    // Stable, so achievements keep the manager's order within each group: with A open, B complete,
    // C open and D complete, the rows run B, D, A, C. Claimed ones count as complete and are not
    // set apart.
    std::stable_sort(order.begin(), order.end(),
                     [](const AchievementPtr& a, const AchievementPtr& b) { return a->Complete && !b->Complete; });
    Widgets::Show(MenuBody.get(), true);
    Widgets::Show(MenuBlackout.get(), true);
    isOpen = true;
    // The flag is already set, so without a list or a template the menu opens empty and can still
    // be closed.
    if (!Content || !Achievement) return;
    for (const AchievementPtr& a : order) {
        SceneObject& row = Instantiate(Achievement, &Content->transform);
        auto* r = row.GetComponent<AchievementReferences>();
        if (!r) continue;
        // The row shares the achievement with the manager rather than copying it, which is how a
        // claim reaches the manager's list.
        r->thisAch = a;
        Widgets::SetSprite(r->Head.get(), a->Head);
        Widgets::SetText(r->Name.get(), a->Name);
        Widgets::SetText(r->Desc.get(), a->Desc);
        if (a->usesProgressBar) {
            Widgets::Show(r->ProgressBar.get(), true);
            // A finished achievement shows a full bar whatever its stored progress says.
            Widgets::SetFill(r->ProgressBarFill.get(), a->Complete || a->Claimed ? 1.0f : a->Progress);
        }
        // Claimed rows swap the button for the tick, complete ones get a live button and a bright
        // star. Unfinished rows match neither branch and keep the template's look: padlock, dimmed
        // star and a button that cannot be pressed.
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
    // The scroll view is Content's parent, so the position is set there, after the rows are in
    // place.
    Widgets::SetScroll(Content->transform.Parent() ? &Content->transform.Parent()->sceneObject() : nullptr, 1);
}

void Menu_Achievements::CloseMenu() {
    // Rows must go here, since OpenMenu adds a fresh set without clearing old ones; leftovers
    // would show every achievement twice.
    if (Content)
        for (Transform* row : Content->transform.Children()) Destroy(row->sceneObject());
    Widgets::Show(MenuBody.get(), false);
    Widgets::Show(MenuBlackout.get(), false);
    isOpen = false;
}

void Menu_Achievements::Update() {
    AchievementsManager* am = AchievementsManager::instance;
    // Without a manager nothing counts as unseen, so both signs go dark.
    const bool unseen = am && !am->UnseenAchievements.empty();
    // Compared first, so SetActive is called on a change and not on every frame.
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
constexpr Vector2 kRowSize{1000, 180};

// The template starts in the state of an unfinished achievement; OpenMenu alters just what
// differs. Any change to these defaults therefore shows on unfinished rows.
Prefab RowTemplate() {
    return Prefab{"AchievementRow", [](SceneObject& row) {
                      RectTransform::Of(row).sizeDelta = kRowSize;
                      auto& r = row.AddComponent<AchievementReferences>();
                      row.AddComponent<AudioSource>();
                      r.ClaimClip = SceneKit::sounds.claim;
                      // The backdrop is 10 shorter than the 180 row; with the column's spacing of
                      // 10, neighbouring backdrops stand 20 apart.
                      Element(row, "RowBack", "ui/panel", true, {}, {1000, 170});
                      r.Head = Element(row, "Head", "", true, {-400, 0}, {140, 140});
                      r.Lock = Element(row, "Lock", "ui/padlock", true, {-400, 0}, {90, 90});
                      r.Name = Label(row, "Name", "", true, {-20, 40}, 40, {560, 56});
                      r.Desc = Label(row, "Desc", "", true, {-20, -20}, 26, {560, 70});
                      r.Stars = Element(row, "RewardStars", "ui/star", true, {300, 0}, {90, 90});
                      Widgets::SetColor(r.Stars.get(), Color{0.5f, 0.5f, 0.5f, 1});
                      // The button's callback holds a Ref and tests it before use, so it does not
                      // rely on the row still being there.
                      Ref<AchievementReferences> self = r;
                      r.ClaimBttn = ButtonElement(row, "ClaimButton", "ui/button_continue",
                                                  [self] {
                                                      if (self) self->OnClaimButtonPressed();
                                                  },
                                                  {410, 0}, {130, 130});
                      Widgets::SetInteractable(r.ClaimBttn.get(), false);
                      r.ClaimedTick = Element(row, "ClaimedTick", "ui/tick", false, {410, 0}, {120, 120});
                      r.ClaimedEffect = Element(row, "ClaimedEffect", "ui/star", false, {300, 40}, {60, 60});
                      r.ProgressBar = Element(row, "ProgressBar", "ui/timer_bar_back", false, {-20, -70}, {520, 30});
                      r.ProgressBarFill = Element(*r.ProgressBar, "ProgressBarFill", "ui/timer_bar_fill", true, {}, {520, 30});
                      if (auto* image = r.ProgressBarFill->GetComponent<Image>()) {
                          // The bar has to be of the filled type for the amount set in OpenMenu to
                          // show as its length.
                          image->type = ImageType::Filled;
                          image->fillMethod = FillMethod::Horizontal;
                      }
                  }};
}
}  // namespace

// Creates the whole menu closed and wires it up; the caller gets the component, and the holder
// gets the opening button.
Menu_Achievements& Build(ReferenceManager& refs) {
    SceneObject& root = SceneKit::UICanvas("AchievementsMenu", 25);
    auto& menu = root.AddComponent<Menu_Achievements>();
    root.AddComponent<AudioSource>();
    menu.OpenMenuSFX = SceneKit::sounds.whoosh;
    Ref<Menu_Achievements> handler = menu;
    // One toggle serves three buttons: the opening button, the close button and the blackout, so a
    // press beside the panel closes the menu as well.
    auto toggle = [handler] {
        if (handler) handler->ChangeMenuState();
    };
    menu.MenuBlackout = ButtonElement(root, "MenuBlackout", "", toggle, {}, {1920, 1080});
    Widgets::SetColor(menu.MenuBlackout.get(), Color{0, 0, 0, 0.55f});
    // Hidden by hand to match isOpen, which starts false; left visible, the full-screen button
    // would cover the scene.
    menu.MenuBlackout->SetActive(false);
    SceneObject& button = ButtonElement(root, "AchievementsButton", "ui/button_achievements", toggle, {840, 440});
    menu.MenuBttn = button;
    menu.Shimmer = Element(button, "Shimmer", "ui/star", false, {50, 50}, {70, 70});
    menu.AlertIcon = Element(button, "AlertIcon", "ui/button_round_base", false, {-55, 55}, {50, 50});
    SceneObject& body = Element(root, "MenuBody", "ui/panel", false, {0, -20}, {1160, 960});
    Label(body, "Title", "Achievements", true, {0, 410}, 64);
    ButtonElement(body, "CloseMenu", "ui/button_close", toggle, {510, 400}, {130, 130});
    SceneObject& scroll = Element(body, "ScrollView", "", true, {0, -50}, {1040, 780});
    scroll.AddComponent<RectMask2D>();
    auto& scrollRect = scroll.AddComponent<ScrollRect>();
    scrollRect.horizontal = false;
    SceneObject& content = Element(scroll, "Content", "", true, {}, {1040, 780});
    auto& contentRect = *content.GetComponent<RectTransform>();
    // Pinned to the parent's top edge and stretched across its width, with the pivot at the top,
    // so the list grows downwards as the column fits its height to the rows. A width of 0 in
    // sizeDelta means no difference from the parent's width.
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {0, 780};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    column.fitHeight = true;
    column.childAlignment = TextAnchor::UpperCenter;
    scrollRect.content = contentRect;
    menu.Content = content;
    menu.MenuBody = body;
    menu.Achievement = RowTemplate();
    refs.AchievementsButton = button;
    return menu;
}
}  // namespace AchievementsMenuUI
