#include "core/level_ui.h"

#include "audio/sound_manager.h"
#include "core/achievement_alert.h"
#include "core/level_screens.h"
#include "core/menu_rank_popup.h"
#include "core/scene_kit.h"
#include "core/ui_manager.h"
#include "core/widgets.h"

using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

namespace LevelUI {
namespace {
SceneObject& Canvas(const char* name, bool active) {
    SceneObject& o = SceneObject::Create(name);
    if (!active) o.SetActive(false);
    return o;
}
}  // namespace

SceneObject& BaseUI(ReferenceManager& refs) {
    SceneObject& canvas = Canvas("BaseUICanvas", true);
    auto& ui = canvas.AddComponent<UIManager>();
    canvas.AddComponent<SoundSource>();
    Element(canvas, "TimerFrame", "ui/timer_frame");
    Widgets::SetFill(&Element(canvas, "T_Progress", "ui/timer_fill"), 1);
    Ref<UIManager> manager = ui;
    ButtonElement(canvas, "HomeButton", "ui/button_home", [manager] { if (manager) manager->ReturnHome(); });
    refs.BaseUI = canvas;
    return canvas;
}

void Captions(LevelManager& level) {
    SceneObject& win = Canvas("WinText", false);
    Element(win, "Caption", "ui/caption_well_done");
    Label(win, "Text", "Well done!");
    SceneObject& lose = Canvas("LoseText", false);
    Element(lose, "Caption", "ui/caption_times_up");
    Label(lose, "Text", "Time's up!");
    SceneObject& turn = Canvas("YourTurnText", false);
    Element(turn, "Caption", "ui/caption_your_turn");
    Label(turn, "Text", "Your turn!");
    level.WinText = win;
    level.LoseText = lose;
    level.YourTurnText = turn;
}

SceneObject& TryAgainScreen(ReferenceManager& refs) {
    SceneObject& screen = Canvas("TryAgainScreen", false);
    auto& ui = screen.AddComponent<UI_TryAgain>();
    Element(screen, "Panel", "ui/panel_try_again");
    Element(screen, "SadBadge", "ui/badge_try_again");  // child 1: hidden when a level completes
    Label(screen, "Title", "Oh no! Try again?");
    SceneObject& normal = Element(screen, "NotCommissioner");
    Element(normal, "TA_RankBarBack", "ui/rank_bar_back");
    ui.ProgressBar = Element(normal, "TA_RankBarFill", "ui/rank_bar_fill");
    ui.curRank = Label(normal, "TA_curRank", "");
    ui.nextRank = Label(normal, "TA_nextRank", "");
    ui.RankStars = Label(normal, "TA_RankStars", "");
    SceneObject& top = Element(screen, "Commissioner", "ui/panel_commissioner", false);
    ui.RankStarsCommissioner = Label(top, "TA_RankStarsCommissioner", "");
    ui.NotCommissioner = normal;
    ui.Commissioner = top;
    Ref<UI_TryAgain> handler = ui;
    ButtonElement(screen, "RetryButton", "ui/button_retry", [handler] { if (handler) handler->TryAgainBttn(); });
    ButtonElement(screen, "ExitButton", "ui/button_exit", [handler] { if (handler) handler->ExitBttn(); });
    refs.TryAgainScreen = screen;
    return screen;
}

SceneObject& WellDoneScreen(ReferenceManager& refs, LevelManager& level) {
    SceneObject& screen = Canvas("WellDoneScreen", false);
    auto& ui = screen.AddComponent<UI_WellDoneScreen>();
    screen.AddComponent<SoundSource>();
    Element(screen, "Panel", "ui/panel_well_done");
    Element(screen, "Confetti", "ui/confetti", false);  // child 1: shown when a level completes
    Label(screen, "Title", "Well done!");

    SceneObject& stars = Element(screen, "Stars");
    const char* plain[] = {"Star_1", "Star_2", "Star_3"};
    const char* dbl[] = {"DoubleStar1", "DoubleStar2", "DoubleStar3"};
    const char* tpl[] = {"TripleStar1", "TripleStar2", "TripleStar3"};
    Ref<SceneObject>* plainRefs[] = {&ui.Star_1, &ui.Star_2, &ui.Star_3};
    Ref<SceneObject>* dblRefs[] = {&ui.DoubleStar1, &ui.DoubleStar2, &ui.DoubleStar3};
    Ref<SceneObject>* tplRefs[] = {&ui.TripleStar1, &ui.TripleStar2, &ui.TripleStar3};
    for (int i = 0; i < 3; ++i) {
        *plainRefs[i] = Element(stars, plain[i], "ui/star", false);
        *dblRefs[i] = Element(stars, dbl[i], "ui/star_double", false);
        *tplRefs[i] = Element(stars, tpl[i], "ui/star_triple", false);
    }
    ui.SingleStarText = Label(screen, "SingleStarText", "You earned a star!", false);
    ui.MultipleStarText = Label(screen, "MultipleStarText", "You earned stars!", false);

    SceneObject& panel = Element(screen, "RankProgressBG", "ui/rank_panel");
    SceneObject& bar = Element(panel, "RankProgress", "ui/rank_bar_back");
    ui.ProgressBar = Element(bar, "RankProgressFill", "ui/rank_bar_fill");
    ui.curRank = Label(panel, "curRank", "");
    ui.nextRank = Label(panel, "nextRank", "");
    ui.RankStars = Label(panel, "RankStars", "");
    Label(panel, "MaxRankText", "");
    ui.PlusRankStars = Label(panel, "PlusRankStars", "");
    ui.CommissionerProgressBarBG = Element(panel, "CommissionerProgressBarBG", "ui/rank_bar_back");
    ui.CommissionerProgressBar = Element(panel, "CommissionerProgressBar", "ui/rank_bar_gold", false);

    SceneObject& top = Element(screen, "Commisioner", "ui/panel_commissioner", false);
    ui.Commisioner = top;
    ui.CommissionerRankStars = Label(top, "CommissionerRankStars", "");
    ui.CommissionerPlusRankStars = Label(top, "CommissionerPlusRankStars", "");
    ui.Balloons = Element(screen, "Balloons", "ui/balloons", false);

    Ref<LevelManager> controller = level;
    ui.ContinueBttn = ButtonElement(screen, "ContinueButton", "ui/button_continue", [controller] { if (controller) controller->ContinueBttn(); });
    ui.RateUs = Element(screen, "RateUs", "ui/panel_rate_us", false);
    SceneObject& mask = Element(screen, "Mask", "ui/hint_mask", false);
    Ref<SceneObject> maskRef = mask;
    ButtonElement(mask, "MaskClose", "ui/hint_finger", [maskRef] { if (maskRef) maskRef->SetActive(false); });
    ui.Mask = mask;
    refs.WellDoneScreen = screen;
    return screen;
}

SceneObject& RankUpBanner(ReferenceManager& refs) {
    SceneObject& banner = Canvas("RankUpUI", false);
    Element(banner, "Ribbon", "ui/rank_up_banner");
    Label(banner, "Title", "New rank!");
    Label(banner, "NewRank", "");
    refs.RankUpUI = banner;
    return banner;
}

SceneObject& RankUpPopup(ReferenceManager& refs) {
    SceneObject& popup = Canvas("RankUpPopup", false);
    auto& menu = popup.AddComponent<Menu_RankPopup>();
    auto& cheer = popup.AddComponent<RequestSound>();
    cheer.RequestingSound = RequestSound::soundType::RankUp;
    Element(popup, "Panel", "ui/panel_rank_up");
    Label(popup, "Title", "You have been promoted!");
    menu.RankName = Label(popup, "PopupRankName", "");
    menu.RankIcon = Element(popup, "PopupRankIcon");
    Ref<Menu_RankPopup> handler = menu;
    ButtonElement(popup, "CloseButton", "ui/button_close", [handler] { if (handler) handler->Close(); });
    refs.RankUp = popup;
    return popup;
}

SceneObject& AchievementAlertObject(ReferenceManager& refs, const char* name) {
    SceneObject& alertObj = Canvas(name, false);
    auto& alert = alertObj.AddComponent<AchievementAlert>();
    SceneObject& slider = Element(alertObj, "AlertSlider");
    Clips::Add(slider, "AchievementAlert", 0.5f);
    Clips::Add(slider, "AchievementAlertRemove", 0.5f);
    Element(slider, "AlertBack", "ui/achievement_alert");
    alert.Head = Element(slider, "AlertBadge", "ui/achievement_badge");
    alert.Name = Label(slider, "AlertName", "Achievement unlocked!");
    alert.Desc = Label(slider, "AlertDesc", "Claim your stars in the achievements menu.");
    alert.Stars1PE = Element(slider, "Stars1PE", "ui/sparkle");
    alert.Stars2PE = Element(slider, "Stars2PE", "ui/sparkle");
    alert.Stars3PE = Element(slider, "Stars3PE", "ui/sparkle");
    if (std::string(name) == "ClothingAlert") {
        Widgets::SetText(alert.Name.get(), "New clothes!");
        Widgets::SetText(alert.Desc.get(), "Visit the dressing room to try them on.");
        refs.ClothingAlert = alertObj;
    } else {
        refs.AchievementAlert = alertObj;
    }
    return alertObj;
}

void Build(ReferenceManager& refs, LevelManager& level) {
    BaseUI(refs);
    Captions(level);
    TryAgainScreen(refs);
    WellDoneScreen(refs, level);
    // No rank-up popup in a level: closing it reloads the scene, which would restart the run.
    RankUpBanner(refs);
    AchievementAlertObject(refs);
    AchievementAlertObject(refs, "ClothingAlert");
}
}  // namespace LevelUI
