#include "core/level_ui.h"

#include "audio/sound_manager.h"
#include "core/achievement_alert.h"
#include "core/back_key.h"
#include "core/level_screens.h"
#include "core/menu_rank_popup.h"
#include "core/player.h"
#include "core/rate_me_popup.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/ui_manager.h"
#include "core/widgets.h"
#include "engine/clip_player.h"
#include "engine/ui/image.h"

using SceneKit::Bar;
using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;
using SceneKit::UICanvas;

namespace LevelUI {
namespace {
// Draw order of the shared screens, above a minigame's own interface.
constexpr int kBaseOrder = 10, kCaptionOrder = 20, kScreenOrder = 30, kBannerOrder = 40, kAlertOrder = 50;

SceneObject& Caption(const char* name, const char* text, const char* art, const char* voiceLine = nullptr) {
    SceneObject& canvas = UICanvas(name, kCaptionOrder, false);
    if (voiceLine) canvas.AddComponent<SpokenLine>().line = SceneKit::Voice(voiceLine);
    SceneObject& plate = Element(canvas, "Plate", art, true, {0, 80}, {900, 260});
    SceneObject& label = Label(plate, "Text", text, true, {}, 110, {860, 220});
    // A caption shows over the play ("Your turn!") and must not swallow the touches meant for it.
    for (SceneObject* part : {&plate, &label})
        if (auto* g = part->GetComponent<Graphic>()) g->raycastTarget = false;
    // The caption pops in: a quick overshoot, then it rests.
    AnimationClip pop("PopIn", 0.4f);
    pop.AddScaleKey("Plate", 0, {0.2f, 0.2f, 1}).AddScaleKey("Plate", 0.25f, {1.15f, 1.15f, 1}).AddScaleKey("Plate", 0.4f, {1, 1, 1});
    Clips::Add(canvas, std::move(pop), true);
    canvas.GetComponent<ClipPlayer>()->playAutomatically = true;
    return canvas;
}

void StarSlot(SceneObject& row, Ref<SceneObject>& slot, const char* name, Vector2 at, Color tint) {
    slot = Element(row, name, "ui/star", false, at, {200, 200});
    Widgets::SetColor(slot.get(), tint);
}
}  // namespace

SceneObject& BaseUI(ReferenceManager& refs) {
    SceneObject& canvas = UICanvas("BaseUICanvas", kBaseOrder);
    auto& ui = canvas.AddComponent<UIManager>();
    canvas.AddComponent<AudioSource>();
    ui.Sound = SceneKit::sounds.click;
    Bar(canvas, "TimerBar", "T_Progress", "ui/timer_bar_back", "ui/timer_bar_fill", {0, 470});
    Ref<UIManager> manager = ui;
    ButtonElement(canvas, "HomeButton", "ui/button_home",
                  [manager] {
                      if (manager) manager->ReturnHome();
                  },
                  {-840, 440});
    refs.BaseUI = canvas;
    return canvas;
}

void Captions(LevelManager& level) {
    level.WinText = Caption("WinText", "Well done!", "ui/panel", "well_done");
    // The base says the time is up (its out-of-time voice) as this shows.
    level.LoseText = Caption("LoseText", "Time's up!", "ui/panel");
    level.YourTurnText = Caption("YourTurnText", "Your turn!", "ui/panel", "your_turn");
    // A level's own sounds may replace these; every level has the countdown's and the ending's.
    if (!level.TimerTicking) level.TimerTicking = SceneKit::sounds.ticking;
    if (!level.FailSFX) level.FailSFX = SceneKit::sounds.fail;
    if (!level.CompletedSFX) level.CompletedSFX = SceneKit::sounds.fanfare;
}

SceneObject& TryAgainScreen(ReferenceManager& refs) {
    SceneObject& screen = UICanvas("TryAgainScreen", kScreenOrder, false);
    auto& ui = screen.AddComponent<UI_TryAgain>();
    Element(screen, "Blackout", "", true, {}, {1920, 1080});
    Widgets::SetColor(&screen.transform.GetChild(0).sceneObject(), Color{0, 0, 0, 0.55f});
    Element(screen, "Panel", "ui/panel", true, {0, 0}, {1000, 720});
    Label(screen, "Title", "Oh no! Try again?", true, {0, 260}, 80);
    SceneObject& normal = Element(screen, "NotCommissioner", "", true, {0, 40}, {900, 260});
    ui.ProgressBar = Bar(normal, "TA_RankBar", "TA_RankBarFill", "ui/rank_bar_back", "ui/rank_bar_fill", {0, 0});
    ui.curRank = Label(normal, "TA_curRank", "", true, {-260, 80}, 40, {400, 60});
    ui.nextRank = Label(normal, "TA_nextRank", "", true, {260, 80}, 40, {400, 60});
    ui.RankStars = Label(normal, "TA_RankStars", "", true, {0, -70}, 44, {400, 60});
    SceneObject& top = Element(screen, "Commissioner", "ranks/rank_10", false, {0, 60});
    ui.RankStarsCommissioner = Label(top, "TA_RankStarsCommissioner", "", true, {0, -150}, 56, {400, 80});
    ui.NotCommissioner = normal;
    ui.Commissioner = top;
    // The player's officer beside the panel, in the outfit of the dress-up, waving the child on.
    PlayerCharacter::StartIn(PlayerCharacter::InInterface(screen, "Officer", {-730, -170}, 560), "Wave");
    Ref<UI_TryAgain> handler = ui;
    ButtonElement(screen, "RetryButton", "ui/button_retry",
                  [handler] {
                      if (handler) handler->TryAgainBttn();
                  },
                  {-160, -230});
    ButtonElement(screen, "ExitButton", "ui/button_home",
                  [handler] {
                      if (handler) handler->ExitBttn();
                  },
                  {160, -230});
    refs.TryAgainScreen = screen;
    return screen;
}

SceneObject& WellDoneScreen(ReferenceManager& refs, LevelManager& level) {
    SceneObject& screen = UICanvas("WellDoneScreen", kScreenOrder, false);
    auto& ui = screen.AddComponent<UI_WellDoneScreen>();
    screen.AddComponent<AudioSource>();
    // Child 0: a dim layer over the level, holding the panel, so the level's own buttons and
    // hints stay behind the screen and out of reach.
    SceneObject& blackout = Element(screen, "Blackout", "", true, {}, {1920, 1080});
    Widgets::SetColor(&blackout, Color{0, 0, 0, 0.55f});
    Element(blackout, "Panel", "ui/panel", true, {0, 0}, {1100, 860});
    // Child 1, shown when a level completes: a burst of balloons along the top, low enough to be
    // seen whole and to either side of the title and the stars.
    SceneObject& cheer = Element(screen, "Cheer", "", false, {0, 390}, {1700, 300});
    const char* colours[] = {"red", "blue", "yellow", "green", "purple"};
    constexpr float kCheerX[] = {-780, -580, -420, 580, 780};
    for (int i = 0; i < 5; ++i)
        Element(cheer, std::string("CheerBalloon") + std::to_string(i), std::string("ui/balloon_") + colours[i], true,
                {kCheerX[i], i == 2 ? -40.0f : 0.0f});
    Label(screen, "Title", "Well done!", true, {0, 330}, 96);

    // The first star earned takes the middle, so a single star sits centred under the title.
    SceneObject& stars = Element(screen, "Stars", "", true, {0, 150}, {800, 220});
    StarSlot(stars, ui.Star_1, "Star_1", {0, 30}, Color::White());
    StarSlot(stars, ui.Star_2, "Star_2", {-220, 0}, Color::White());
    StarSlot(stars, ui.Star_3, "Star_3", {220, 0}, Color::White());
    const Color silver{0.85f, 0.9f, 1.0f, 1}, rainbow{1.0f, 0.7f, 0.95f, 1};
    StarSlot(stars, ui.DoubleStar1, "DoubleStar1", {0, 30}, silver);
    StarSlot(stars, ui.DoubleStar2, "DoubleStar2", {-220, 0}, silver);
    StarSlot(stars, ui.DoubleStar3, "DoubleStar3", {220, 0}, silver);
    StarSlot(stars, ui.TripleStar1, "TripleStar1", {0, 30}, rainbow);
    StarSlot(stars, ui.TripleStar2, "TripleStar2", {-220, 0}, rainbow);
    StarSlot(stars, ui.TripleStar3, "TripleStar3", {220, 0}, rainbow);
    ui.SingleStarText = Label(screen, "SingleStarText", "You earned a star!", false, {0, 10}, 52);
    ui.MultipleStarText = Label(screen, "MultipleStarText", "You earned stars!", false, {0, 10}, 52);

    SceneObject& rank = Element(screen, "RankProgressBG", "", true, {0, -140}, {900, 240});
    ui.ProgressBar = Bar(rank, "RankProgress", "RankProgressFill", "ui/rank_bar_back", "ui/rank_bar_fill", {0, 0});
    ui.curRank = Label(rank, "curRank", "", true, {-260, 70}, 40, {420, 60});
    ui.nextRank = Label(rank, "nextRank", "", true, {260, 70}, 40, {420, 60});
    ui.RankStars = Label(rank, "RankStars", "", true, {0, -70}, 44, {420, 60});
    Label(rank, "MaxRankText", "", true, {0, 110}, 36, {420, 50});
    ui.PlusRankStars = Label(rank, "PlusRankStars", "", true, {470, 0}, 48, {140, 70});
    ui.CommissionerProgressBarBG = Element(rank, "CommissionerProgressBarBG", "ui/rank_bar_back", true, {0, 0});
    Widgets::SetImageEnabled(ui.CommissionerProgressBarBG.get(), false);
    ui.CommissionerProgressBar = Element(rank, "CommissionerProgressBar", "ui/rank_bar_fill", false, {0, 0});

    // At the top rank: the name, the badge and the stars in one row, clear of the star text
    // above and the continue button below.
    SceneObject& top = Element(screen, "Commisioner", "ranks/rank_10", false, {0, -150}, {180, 180});
    ui.Commisioner = top;
    Label(top, "CommissionerTitle", "Commissioner", true, {-300, 0}, 48, {380, 70});
    ui.CommissionerRankStars = Label(top, "CommissionerRankStars", "", true, {220, 0}, 48, {200, 70});
    ui.CommissionerPlusRankStars = Label(top, "CommissionerPlusRankStars", "", true, {380, 0}, 48, {140, 70});
    SceneObject& balloons = Element(screen, "Balloons", "", false, {0, 0}, {1700, 900});
    for (int i = 0; i < 5; ++i)
        Element(balloons, std::string("Balloon") + std::to_string(i), std::string("ui/balloon_") + colours[4 - i], true,
                {(i < 3 ? -700.0f : 560.0f) + 70.0f * (i % 3), -100.0f + 120.0f * (i % 2)});
    ui.Balloons = balloons;
    // The player's officer jumps for joy beside the panel, in the outfit of the dress-up.
    PlayerCharacter::StartIn(PlayerCharacter::InInterface(screen, "Officer", {-780, -190}, 560), "Celebrate");

    SceneObject& mask = Element(screen, "Mask", "", false, {0, 0}, {1920, 1080});
    Widgets::SetColor(&mask, Color{0, 0, 0, 0.35f});
    Element(mask, "MaskHand", "ui/hint_hand", true, {110, -430});
    Label(mask, "MaskText", "Tap continue!", true, {-330, -340}, 56, {500, 80});
    mask.AddComponent<SpokenLine>().line = SceneKit::Voice("tap_continue");
    Ref<SceneObject> maskRef = mask;
    Widgets::SetOnClick(&mask, [maskRef] {
        if (maskRef) maskRef->SetActive(false);
    });
    ui.Mask = mask;
    // Continue draws above the hint's dimming, so the hint lights it up and the first tap on it
    // continues instead of only closing the hint.
    Ref<LevelManager> controller = level;
    ui.ContinueBttn = ButtonElement(screen, "ContinueButton", "ui/button_continue",
                                    [controller] {
                                        if (controller) controller->ContinueBttn();
                                    },
                                    {0, -340});
    ui.ContinueBttnSfx = SceneKit::sounds.click;
    // The rate-us prompt sits above the hint, so it can be answered first.
    ui.RateUs = RateMePopup::Build(screen).sceneObject();
    refs.WellDoneScreen = screen;
    return screen;
}

SceneObject& RankUpBanner(ReferenceManager& refs) {
    SceneObject& banner = UICanvas("RankUpUI", kBannerOrder, false);
    // Low on the screen, where the well-done screen's rank bar was, so the title and the stars
    // earned stay in sight.
    Element(banner, "Ribbon", "ui/button_pill_base", true, {0, -140}, {900, 200});
    Label(banner, "Title", "New rank!", true, {0, -100}, 56, {800, 70});
    Label(banner, "NewRank", "", true, {0, -170}, 64, {800, 80});
    refs.RankUpUI = banner;
    return banner;
}

SceneObject& RankUpPopup(ReferenceManager& refs) {
    SceneObject& popup = UICanvas("RankUpPopup", kBannerOrder, false);
    auto& menu = popup.AddComponent<Menu_RankPopup>();
    auto& cheer = popup.AddComponent<RequestSound>();
    cheer.RequestingSound = RequestSound::soundType::RankUp;
    Element(popup, "Blackout", "", true, {}, {1920, 1080});
    Widgets::SetColor(&popup.transform.GetChild(0).sceneObject(), Color{0, 0, 0, 0.55f});
    Element(popup, "Panel", "ui/panel", true, {}, {1000, 720});
    Label(popup, "Title", "You have been promoted!", true, {0, 260}, 64);
    menu.RankIcon = Element(popup, "PopupRankIcon", "ranks/rank_none", true, {0, 40});
    menu.RankName = Label(popup, "PopupRankName", "", true, {0, -120}, 64);
    Ref<Menu_RankPopup> handler = menu;
    ButtonElement(popup, "CloseButton", "ui/button_continue",
                  [handler] {
                      if (handler) handler->Close();
                  },
                  {0, -260});
    refs.RankUp = popup;
    return popup;
}

SceneObject& AchievementAlertObject(ReferenceManager& refs, const char* name) {
    const bool clothing = std::string(name) == "ClothingAlert";
    SceneObject& alertObj = UICanvas(name, kAlertOrder, false);
    auto& alert = alertObj.AddComponent<AchievementAlert>();
    SceneObject& slider = Element(alertObj, "AlertSlider", "ui/panel", true, {0, 700}, {900, 220});
    // Slides down from above the screen, and back up.
    AnimationClip in("AchievementAlert", 0.5f);
    in.AddPositionKey("", 0, {0, 700, 0}).AddPositionKey("", 0.5f, {0, 390, 0});
    AnimationClip out("AchievementAlertRemove", 0.5f);
    out.AddPositionKey("", 0, {0, 390, 0}).AddPositionKey("", 0.5f, {0, 700, 0});
    Clips::Add(slider, std::move(in));
    Clips::Add(slider, std::move(out));
    alert.Head = Element(slider, "AlertBadge", clothing ? "character/hat_police" : "achievements/ach_01", true, {-330, 0}, {160, 160});
    alert.Name = Label(slider, "AlertName", clothing ? "New clothes!" : "Achievement unlocked!", true, {90, 40}, 48, {640, 70});
    alert.Desc = Label(slider, "AlertDesc", clothing ? "Try them on in the dressing room." : "Claim your stars in the achievements menu.",
                       true, {90, -40}, 32, {640, 60});
    alert.Stars1PE = Element(slider, "Stars1PE", "ui/star", true, {380, 60}, {60, 60});
    alert.Stars2PE = Element(slider, "Stars2PE", "ui/star", true, {400, 0}, {50, 50});
    alert.Stars3PE = Element(slider, "Stars3PE", "ui/star", true, {380, -60}, {40, 40});
    for (Ref<SceneObject>* part : {&alert.Head, &alert.Name, &alert.Desc})
        if (auto* g = (*part)->GetComponent<Graphic>()) g->raycastTarget = false;
    if (auto* g = slider.GetComponent<Graphic>()) g->raycastTarget = false;
    alert.AlertLine = SceneKit::Voice(clothing ? "alert_new_clothes" : "alert_achievement");
    if (clothing) refs.ClothingAlert = alertObj;
    else refs.AchievementAlert = alertObj;
    return alertObj;
}

void Back(ReferenceManager& refs, LevelManager& level) {
    // The rate-us popup answers the back key itself.
    auto& key = level.sceneObject().AddComponent<BackKey>();
    // The end screens' own way out, else home: back to the map.
    Ref<SceneObject> tryAgain = refs.TryAgainScreen, done = refs.WellDoneScreen, base = refs.BaseUI;
    Ref<SceneObject> home = base ? LevelManager::HomeButton(base.get()) : nullptr;
    key.back = [tryAgain, done, base, home] {
        if (tryAgain && tryAgain->activeInHierarchy()) {
            if (auto* ui = tryAgain->GetComponent<UI_TryAgain>()) ui->ExitBttn();
        } else if (done && done->activeInHierarchy()) {
            // Only once continue shows; until then the stars are still being counted.
            if (auto* ui = done->GetComponent<UI_WellDoneScreen>(); ui && ui->ContinueBttn && ui->ContinueBttn->activeInHierarchy())
                Widgets::Click(ui->ContinueBttn.get());
        } else if (auto* manager = base ? base->GetComponent<UIManager>() : nullptr) {
            // While the level hides its home button (a win on its way to the well-done screen,
            // a fall), the key waits as the button does.
            if (!home || home->activeInHierarchy()) manager->ReturnHome();
        }
    };
}

void Build(ReferenceManager& refs, LevelManager& level) {
    BaseUI(refs);
    Captions(level);
    TryAgainScreen(refs);
    WellDoneScreen(refs, level);
    Back(refs, level);
    // No rank-up popup in a level: closing it reloads the scene, which would restart the run.
    RankUpBanner(refs);
    AchievementAlertObject(refs);
    AchievementAlertObject(refs, "ClothingAlert");
}
}  // namespace LevelUI
