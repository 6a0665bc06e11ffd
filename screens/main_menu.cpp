/*
 * Builds the main menu and runs its buttons, pop-up panels and come-back reward. UI_MainMenu sits
 * on the base canvas and decides what is visible; each panel is a full-screen layer, built hidden,
 * that its button shows and its close button hides again. While the settings, rewards or games
 * panel is open, UI_MainMenu stops refreshing the menu, and closing one calls CheckMainMenu to
 * bring it up to date. The mute flags live in SoundManager and the stars in GameManager, and most
 * code here checks that these exist before using them.
 */
#include "screens/main_menu.h"

#include "audio/sound_manager.h"
#include "core/back_key.h"
#include "core/game_manager.h"
#include "core/level_ui.h"
#include "core/rate_me_popup.h"
#include "core/scene_kit.h"
#include "core/spoken_line.h"
#include "core/widgets.h"
#include "engine/analytics.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/consent_form.h"
#include "services/more_games.h"
#include "services/watchers.h"

using SceneKit::Art;
using SceneKit::ButtonElement;
using SceneKit::Element;
using SceneKit::Label;

namespace {
// Searches upwards from the button, which works because Build puts the manager on the canvas that
// holds it. A null button gives a null manager.
MoreGamesManager* GamesManagerOf(SceneObject* button) { return button ? button->GetComponentInParent<MoreGamesManager>() : nullptr; }

// A full-screen dimmed layer that keeps touches off the menu below, with a card in its middle.
SceneObject& Overlay(SceneObject& canvas, const std::string& name, Vector2 cardSize) {
    SceneObject& layer = Element(canvas, name, {}, true, {0, 0}, {1920, 1080});
    // The image covers the whole layer, so it is what catches touches meant for the menu, as well
    // as dimming it.
    layer.AddComponent<Image>().color = Color{0.1f, 0.12f, 0.25f, 0.55f};
    SceneObject& card = Element(layer, name + "Card", "ui/panel", true, {0, 0}, cardSize);
    // Sliced, so the panel's border keeps its shape at each card size.
    if (auto* image = card.GetComponent<Image>()) image->type = ImageType::Sliced;
    // The layer is returned, not the card: callers add their widgets beside the card, and hiding
    // the layer hides everything at once.
    return layer;
}

// A pill button with its words on it.
SceneObject& TextButton(SceneObject& parent, const std::string& name, const std::string& words, std::function<void()> onClick, Vector2 at,
                        Vector2 size = {460, 130}) {
    SceneObject& b = ButtonElement(parent, name, "ui/button_text", std::move(onClick), at, size);
    // Inset from the button's edges: the default 460 by 130 button gets a label of 420 by 100.
    SceneObject& label = Label(b, "Label", words, true, {0, 6}, 48, {size.x - 40, size.y - 30});
    Widgets::SetColor(&label, Color::White());
    if (auto* t = label.GetComponent<Text>()) t->outlineColor = Color{0.17f, 0.18f, 0.26f, 1};
    return b;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// UI_MainMenu

void UI_MainMenu::Start() {
    StartRoutine(RewardCheck());
    CheckMainMenu(true);
}

Routine UI_MainMenu::RewardCheck() {
    // Reward is read after the wait, so one that is assigned during the first quarter of a second
    // is still shown.
    co_await WaitSeconds{0.25f};
    if (Reward) ShowRewardsScreen();
}

void UI_MainMenu::Update() {
    // Checked every frame, because adverts and the connection can become ready at any moment. It
    // has to pause while a panel is open, or it would bring back the more-games button that the
    // panel hid.
    if (!Showing(SettingsMenu) && !Showing(RewardsMenu) && !Showing(GamesMenu)) CheckMainMenu(false);
}

void UI_MainMenu::CheckMainMenu(bool fromStart) {
    // Reported at the start alone; the same method also runs every frame from Update.
    if (fromStart) Analytics::Active().SetCurrentScreen("MainMenu");
    GameManager* gm = GameManager::instance;
    // Hides the button once the game is rated, and never shows it again from here.
    if (gm && gm->hasRated) Widgets::Show(RateUsBttnGO.get(), false);
    MoreGamesManager* games = GamesManagerOf(MoreGamesBttnGO.get());
    // The button needs a non-empty advert list, since all_of is true for an empty one, a picture
    // for every advert, a connection, and a settled consent question. A player in the consent area
    // who has not chosen yet does not see it, while one outside the area needs no choice.
    bool ready = games && !games->adverts.empty() &&
                 std::all_of(games->adverts.begin(), games->adverts.end(), [](const QZHouseAdPtr& a) { return a->image != nullptr; }) &&
                 InternetConnectionHandler::HasInternet() && (QZConsentForm::hasPickedConsent() || !QZConsentForm::isInEEAOrUnknown);
    Widgets::Show(MoreGamesBttnGO.get(), ready);
}

void UI_MainMenu::ShowRewardsScreen() {
    Widgets::Show(MoreGamesBttnGO.get(), false);
    if (Reward && Reward->Type == NotificationReward::RewardType::Currency) {
        Widgets::SetText(RewardText.get(), "You've recieved " + std::to_string(Reward->Amount) + " Stars as a reward.");
        Ref<SceneObject>* images[] = {&RewardImage1, &RewardImage2, &RewardImage3, &RewardImage4, &RewardImage5, &RewardImage6};
        for (auto* image : images) Widgets::SetSprite(image->get(), Reward->currencySprite);
        // An amount of 4 shows the first four stars and hides the last two. Outside 1 to 6 the
        // stars stay as they were, and the text alone gives the number.
        if (Reward->Amount >= 1 && Reward->Amount <= 6)
            for (int i = 0; i < 6; ++i) Widgets::Show(images[i]->get(), i < Reward->Amount);
    }
    // Outside the currency branch, so a reward of another type still opens the panel, with its
    // text and stars unchanged.
    Widgets::Show(RewardsMenu.get(), true);
    Widgets::Show(MainMenuCharacter.get(), false);
}

void UI_MainMenu::RewardsClaimBttn() {
    // The stars are banked before the scene change begins.
    TakeReward();
    StartGameBttn();
}

// Back on the reward screen is the way back to the menu, the stars taken: leaving the game from
// it would save the time of leaving, and the absence would never pay.
void UI_MainMenu::CloseRewardsScreen() {
    TakeReward();
    Widgets::Show(RewardsMenu.get(), false);
    Widgets::Show(MainMenuCharacter.get(), true);
    CheckMainMenu(false);
}

// Shared by claiming and closing, so both ways out of the panel pay the same: an amount of 4 on
// top of 10 stars makes 14.
void UI_MainMenu::TakeReward() {
    GameManager* gm = GameManager::instance;
    if (Reward && Reward->Type == NotificationReward::RewardType::Currency && gm) gm->currentStars += Reward->Amount;
    // The same absence must not pay twice.
    if (ShowNotification* timer = gm ? gm->GetComponent<ShowNotification>() : nullptr) timer->timeDifference = std::chrono::seconds(0);
    // With Reward cleared, a second call adds nothing.
    Reward = nullptr;
}

void UI_MainMenu::StartGameBttn() {
    // Hands over to the game manager's own routine for the change of scene; without a manager the
    // button does nothing.
    if (GameManager* gm = GameManager::instance) StartRoutine(gm->ReturnToPoliceStation());
}

void UI_MainMenu::PlaySFX(const AudioClipPtr& sound) {
    if (SoundManager::SfxMuted()) return;
    // Played through the game manager's audio source, not one belonging to the menu.
    if (GameManager* gm = GameManager::instance) PlayOnce(gm->GetComponent<AudioSource>(), sound);
}

void UI_MainMenu::RateUsBttn() {
    if (GameManager* gm = GameManager::instance) {
        // Both prompts are marked as shown at the tap itself, whether or not the store opens
        // afterwards. The rating flag waits for the callback below.
        gm->shownRateMe_Customise = true;
        gm->shownRateMe_Minigame = true;
    }
    // Rated only once the store opens: a child who cannot pass the grown-ups' gate keeps the
    // button for the grown-up.
    Application::OpenURL("market://details?id=" + Application::identifier(), [] {
        // Looks the manager up again, since the callback may run later, when the earlier pointer
        // could be stale.
        if (GameManager* gm = GameManager::instance) gm->hasRated = true;
    });
}

void UI_MainMenu::SettingsBttn() {
    Widgets::Show(SettingsMenu.get(), true);
    // Stays hidden while the panel is open because Update leaves CheckMainMenu out until then.
    Widgets::Show(MoreGamesBttnGO.get(), false);
    Widgets::Show(MainMenuCharacter.get(), false);
}

void UI_MainMenu::GamesBttn() {
    Widgets::Show(GamesMenu.get(), true);
    Widgets::Show(MoreGamesBttnGO.get(), false);
    Widgets::Show(MainMenuCharacter.get(), false);
}

void UI_MainMenu::ShowConsentForm() {
    if (ConsentForm) ConsentForm->ShowConsentForm();
}

void UI_MainMenu::HideConsentForm() {
    if (ConsentForm) ConsentForm->Hide();
}

// ---------------------------------------------------------------------------------------------
// UI_SettingsMenu

void UI_SettingsMenu::OnEnable() {
    // Runs for two panels: the settings themselves and the reward panel, which uses this component
    // with isTrueSettingsMenu off.
    Log::Info(isTrueSettingsMenu ? "SettingsMenu" : "RewardMenu");
    Analytics::Active().SetCurrentScreen(isTrueSettingsMenu ? "Settings" : "RewardMenu");
    bool inArea = QZConsentForm::isInEEAOrUnknown;
    Widgets::Show(ConsentFormBttn.get(), inArea);
    // Moved left, Terms spans -340 to 120 and leaves a gap of 20 before the consent button, which
    // starts at 140. Without that button it stands in the centre.
    if (ToSTransform)
        if (auto* rt = ToSTransform->GetComponent<RectTransform>()) rt->anchoredPosition.x = inArea ? -110.0f : 0.0f;
}

void UI_SettingsMenu::Update() {
    // The label is found by its object name, so renaming it in SettingsPanel would leave the
    // version blank.
    Widgets::SetText(SceneObject::Find("VersionNumber"), "VERSION: " + Application::version());
    // In the reward role the key is left alone, because Build registers a back action of its own
    // for that panel.
    if (Input::BackKeyDown() && isTrueSettingsMenu) {
        CloseSettings();
        // Marks the press as used; otherwise the same press could also reach the canvas's BackKey,
        // whose action quits the game.
        Input::TakeBackKey();
    }
}

void UI_SettingsMenu::Click() {
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), BttnPressed);
}

void UI_SettingsMenu::PrivacyPolicyBttn() {
    Click();
    Application::OpenURL(Settings::GetString("links.privacyPolicy", "https://www.qzgames.example/privacy"));
}

void UI_SettingsMenu::ToSBttn() {
    Click();
    Application::OpenURL(Settings::GetString("links.termsOfService", "https://www.qzgames.example/terms"));
}

void UI_SettingsMenu::MuteSFX() {
    SoundManager* sm = SoundManager::instance;
    if (!sm) return;
    // The picture is chosen for the state after the tap, since the flag is not flipped until the
    // end.
    if (sm->muteSFX) {
        Widgets::SetSprite(SFXButton.get(), UnMutedSFX);
    } else {
        Widgets::SetSprite(SFXButton.get(), MutedSFX);
        // Played directly, before the flag changes, so switching effects off still gives one last
        // click. Switching them on is silent.
        PlayOnce(GetComponent<AudioSource>(), BttnPressed);
    }
    sm->muteSFX = !sm->muteSFX;
}

void UI_SettingsMenu::MuteMusic() {
    SoundManager* sm = SoundManager::instance;
    if (!sm) return;
    if (sm->muteMusic) {
        Widgets::SetSprite(MusicButton.get(), UnMutedMusic);
    } else {
        Widgets::SetSprite(MusicButton.get(), MutedMusic);
        // Goes through Click, so muting the music makes no sound when effects are already muted.
        Click();
    }
    sm->muteMusic = !sm->muteMusic;
}

void UI_SettingsMenu::CloseSettings() {
    Widgets::Show(settingsMenu.get(), false);
    // Shown for the moment; if there is a UI_MainMenu above, CheckMainMenu then hides it again
    // unless the adverts are ready.
    Widgets::Show(MoreGamesBttnGO.get(), true);
    Widgets::Show(MainMenuCharacter.get(), true);
    if (auto* menu = GetComponentInParent<UI_MainMenu>()) menu->CheckMainMenu(false);
}

void UI_SettingsMenu::ContactBttn() { RateMePopup::OpenFeedbackMail(); }

// ---------------------------------------------------------------------------------------------
// GameMenu, RandomTextSelection

void GameMenu::OnEnable() {
    Log::Info("GamesMenu");
    Analytics::Active().SetCurrentScreen("More_Games_Menu");
}

void GameMenu::Update() {
    if (Input::BackKeyDown()) {
        CloseGamesMenu();
        // Keeps this press from also being taken as a wish to leave the game.
        Input::TakeBackKey();
    }
}

void GameMenu::CloseGamesMenu() {
    sceneObject().SetActive(false);
    Widgets::Show(MoreGamesGO.get(), true);
    Widgets::Show(MainMenuCharacter.get(), true);
    // Has the last word on the more-games button, which was shown above without asking whether it
    // is ready.
    if (auto* menu = GetComponentInParent<UI_MainMenu>()) menu->CheckMainMenu(false);
}

void RandomTextSelection::Start() {
    if (TutorialTexts.empty()) return;
    // Despite the name, the entries are sprites. The size is passed as the upper bound, so this
    // depends on the range leaving that bound out.
    Widgets::SetSprite(&sceneObject(), TutorialTexts[static_cast<size_t>(Random::Range(0, static_cast<int>(TutorialTexts.size())))]);
}

// ---------------------------------------------------------------------------------------------
// The scene

namespace MainMenuScene {
// Built on the first call and kept for the life of the program, so the pointers handed out stay
// valid. Callers must not delete them.
const std::vector<const NotificationReward*>& ComebackRewards() {
    static const std::vector<const NotificationReward*> rewards = [] {
        static NotificationReward r[3];
        for (int i = 0; i < 3; ++i) {
            // Amounts of 2, 4 and 6, all within the six star pictures that the reward panel can
            // show.
            r[i].Amount = 2 * (i + 1);
            r[i].currencySprite = Art("ui/star");
        }
        return std::vector<const NotificationReward*>{&r[0], &r[1], &r[2]};
    }();
    return rewards;
}

namespace {
// A tile of the more-games grid: the picture, tappable.
Prefab GameTile(const char* name) {
    return Prefab{name, [](SceneObject& root) {
                      RectTransform::Of(root).sizeDelta = {300, 300};
                      root.AddComponent<Image>().sprite = Art("ui/button_round_base");
                      root.AddComponent<Button>();
                      root.AddComponent<MoreGamesRenderer>();
                      SceneObject& picture = CreateUIObject("Picture", root, {256, 256});
                      // The picture covers most of the tile, so it must let touches through to the
                      // Button on the root. At 256 inside 300 it leaves a rim of 22 on each side.
                      picture.AddComponent<RawImage>().raycastTarget = false;
                  }};
}

// Fills in everything UI_SettingsMenu refers to, then hides the panel. The character and the
// more-games button belong to the menu and are passed in so that closing the panel can show them
// again.
void SettingsPanel(SceneObject& canvas, UI_MainMenu& menu, SceneObject& character, SceneObject& moreGames) {
    SceneObject& panel = Overlay(canvas, "SettingsMenu", {1400, 900});
    auto& settings = panel.AddComponent<UI_SettingsMenu>();
    panel.AddComponent<AudioSource>();
    settings.settingsMenu = panel;
    settings.MainMenuCharacter = character;
    settings.MoreGamesBttnGO = moreGames;
    settings.BttnPressed = SceneKit::sounds.click;
    settings.MutedSFX = Art("ui/button_sfx_off");
    settings.UnMutedSFX = Art("ui/button_sfx_on");
    settings.MutedMusic = Art("ui/button_music_off");
    settings.UnMutedMusic = Art("ui/button_music_on");
    Ref<UI_SettingsMenu> s = settings;
    // Turns a method of the settings into a button callback that does nothing once the component
    // is gone.
    auto call = [s](void (UI_SettingsMenu::*f)()) {
        return [s, f] {
            if (s) (s.get()->*f)();
        };
    };
    Label(panel, "SettingsTitle", "Settings", true, {0, 360}, 80, {800, 110});
    SoundManager* sm = SoundManager::instance;
    // The first picture has to match the current flag, because MuteSFX changes it only on a tap.
    // With no SoundManager the button shows sound on.
    settings.SFXButton = ButtonElement(panel, "SFXButton", sm && sm->muteSFX ? "ui/button_sfx_off" : "ui/button_sfx_on",
                                       call(&UI_SettingsMenu::MuteSFX), {-150, 180}, {200, 200});
    settings.MusicButton = ButtonElement(panel, "MusicButton", sm && sm->muteMusic ? "ui/button_music_off" : "ui/button_music_on",
                                         call(&UI_SettingsMenu::MuteMusic), {150, 180}, {200, 200});
    // The grown-ups' row: each of these leaves the game through the parental gate.
    TextButton(panel, "PrivacyButton", "Privacy", call(&UI_SettingsMenu::PrivacyPolicyBttn), {-350, -40});
    // Kept in the settings because OnEnable shifts it sideways to make room for the consent
    // button.
    settings.ToSTransform = TextButton(panel, "ToSButton", "Terms", call(&UI_SettingsMenu::ToSBttn), {-110, -200});
    TextButton(panel, "ContactButton", "E-mail us", call(&UI_SettingsMenu::ContactBttn), {350, -40});
    Ref<UI_MainMenu> m = menu;
    // Calls the main menu, not the settings, since it is the menu that holds the consent form.
    // OnEnable decides whether the button is seen.
    settings.ConsentFormBttn = TextButton(panel, "ConsentFormBttn", "Adverts choice",
                                          [m] {
                                              if (m) m->ShowConsentForm();
                                          },
                                          {370, -200});
    Label(panel, "VersionNumber", "VERSION: ", true, {0, -330}, 40, {800, 60});
    ButtonElement(panel, "CloseSettings", "ui/button_close", call(&UI_SettingsMenu::CloseSettings), {610, 360});
    menu.SettingsMenu = panel;
    panel.SetActive(false);
}

void GamesPanel(SceneObject& canvas, UI_MainMenu& menu, SceneObject& character, SceneObject& moreGames, MoreGamesManager& games) {
    SceneObject& panel = Overlay(canvas, "GamesMenu", {1600, 960});
    auto& page = panel.AddComponent<GameMenu>();
    page.MainMenuCharacter = character;
    page.MoreGamesGO = moreGames;
    Label(panel, "GamesTitle", "More games", true, {0, 400}, 80, {900, 110});
    SceneObject& grid = Element(panel, "GamesGrid", {}, true, {0, -50}, {1400, 720});
    // Four columns of 300 with gaps of 40 take 1320 of the 1400 width, and two rows take 640 of
    // the 720 height, so eight tiles fit.
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.cellSize = {300, 300};
    layout.spacing = {40, 40};
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 4;
    games.adParent = grid;
    // Both templates build the same tile and differ only in name.
    games.houseAdTemplate = GameTile("GameTile");
    games.houseAdTemplateNew = GameTile("NewGameTile");
    games.Back = ButtonElement(panel, "CloseGamesMenu", "ui/button_close",
                               [p = Ref<GameMenu>(page)] {
                                   if (p) p->CloseGamesMenu();
                               },
                               {710, 400});
    // Gives the manager the same way in as the menu's own button, so the character and the button
    // are hidden then too.
    games.openFullPage = [m = Ref<UI_MainMenu>(menu)] {
        if (m) m->GamesBttn();
    };
    menu.GamesMenu = panel;
    panel.SetActive(false);
}

void RewardsPanel(SceneObject& canvas, UI_MainMenu& menu) {
    SceneObject& panel = Overlay(canvas, "RewardsMenu", {1300, 820});
    // The settings panel's behaviour in its reward role: it names the screen for analytics.
    panel.AddComponent<UI_SettingsMenu>().isTrueSettingsMenu = false;
    Label(panel, "RewardTitle", "Welcome back!", true, {0, 300}, 80, {1000, 110});
    panel.AddComponent<SpokenLine>().line = SceneKit::Voice("mm_welcome_back");
    menu.RewardText = Label(panel, "RewardText", "", true, {0, 170}, 52, {1200, 80});
    // Addresses of the menu's own references, so the loop below fills them in order;
    // ShowRewardsScreen relies on that order to show the first few.
    Ref<SceneObject>* images[] = {&menu.RewardImage1, &menu.RewardImage2, &menu.RewardImage3,
                                  &menu.RewardImage4, &menu.RewardImage5, &menu.RewardImage6};
    // A centred row, so the stars of a smaller reward stand in the middle rather than to the left.
    SceneObject& row = Element(panel, "RewardImages", {}, true, {0, 0}, {1000, 150});
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.childAlignment = TextAnchor::MiddleCenter;
    // Six stars of 150 with five gaps of 20 are exactly 1000, the width of the row.
    layout.spacing = 20;
    for (int i = 0; i < 6; ++i) *images[i] = Element(row, "RewardImage" + std::to_string(i + 1), "ui/star", true, {}, {150, 150});
    SceneObject& claim = ButtonElement(panel, "RewardsClaimBttn", "ui/button_continue",
                                       [m = Ref<UI_MainMenu>(menu)] {
                                           if (m) m->RewardsClaimBttn();
                                       },
                                       {0, -250});
    (void)claim;
    menu.RewardsMenu = panel;
    panel.SetActive(false);
}

void ConsentPanel(SceneObject& canvas, UI_MainMenu& menu) {
    // The form sits on a small object of its own, apart from the panel, so hiding the panel does
    // not switch the form off.
    SceneObject& holder = Element(canvas, "ConsentForm", {}, true, {0, 0}, {10, 10});
    auto& form = holder.AddComponent<QZConsentForm>();
    SceneObject& panel = Overlay(canvas, "ConsentPanel", {1300, 760});
    Label(panel, "ConsentTitle", "For grown-ups", true, {0, 270}, 72, {1100, 100});
    Label(panel, "ConsentText", "May the adverts in this game be chosen to suit you?", true, {0, 120}, 46, {1200, 80});
    Label(panel, "ConsentNote", "Children always see adverts that are not personalised.", true, {0, 40}, 36, {1200, 60});
    // The form binds its own answers when it starts.
    form.YesButton = TextButton(panel, "ConsentYes", "Yes", [] {}, {-250, -170}, {400, 140});
    form.NoButton = TextButton(panel, "ConsentNo", "No", [] {}, {250, -170}, {400, 140});
    form.Panel = panel;
    panel.SetActive(false);
    menu.ConsentForm = form;
}
}  // namespace

// The order matters: the menu component, the character and the more-games button must exist before
// the panels that refer to them. The panels are added after the menu's buttons, and the back key
// comes last because it refers to the rewards panel.
void Build() {
    ReferenceManager& refs = SceneKit::MainCamera();
    SceneKit::TransitionStar(refs);
    SceneObject& canvas = SceneKit::UICanvas("BaseUICanvas");
    canvas.SetTag("MainMenu");
    auto& menu = canvas.AddComponent<UI_MainMenu>();
    // On the canvas, above the more-games button, which is where GamesManagerOf looks for it.
    auto& games = canvas.AddComponent<MoreGamesManager>();
    auto& welcome = canvas.AddComponent<RequestSound>();
    welcome.RequestingSound = RequestSound::soundType::MM_Welcome;
    Element(canvas, "Background", "map/town_upper", true, {}, {1920, 1080});
    Element(canvas, "Logo", "ui/logo", true, {0, 170});
    Label(canvas, "Title", "Kestrel Police", true, {0, -20}, 110, {1200, 140});
    SceneObject& character = Element(canvas, "MainMenuCharacter", "station/greeter_01", true, {-700, -230});
    menu.MainMenuCharacter = character;
    // The rank badge rides at the end of the star pill, so it reads as part of the counter.
    SceneObject& counter = Element(canvas, "StarCounter", "ui/button_pill_base", true, {-680, 440}, {460, 120});
    Element(counter, "StarIcon", "ui/star", true, {-165, 0}, {100, 100});
    Label(counter, "StarsAmount", "0000", true, {-15, 0}, 56, {200, 80});
    Element(counter, "RankIcon", "ranks/rank_none", true, {160, 0}, {110, 110});
    Ref<UI_MainMenu> m = menu;
    // The same kind of guarded callback as in SettingsPanel, here for the menu's own methods.
    auto call = [m](void (UI_MainMenu::*f)()) {
        return [m, f] {
            if (m) (m.get()->*f)();
        };
    };
    ButtonElement(canvas, "StartButton", "ui/button_play", call(&UI_MainMenu::StartGameBttn), {0, -250}, {240, 240});
    // Along the top right, clear of the bottom corners a child's hand rests on.
    ButtonElement(canvas, "SettingsButton", "ui/button_settings", call(&UI_MainMenu::SettingsBttn), {840, 440});
    menu.RateUsBttnGO = ButtonElement(canvas, "RateUsButton", "ui/button_rate", call(&UI_MainMenu::RateUsBttn), {660, 440});
    menu.MoreGamesBttnGO = ButtonElement(canvas, "MoreGamesButton", "ui/button_more_games", call(&UI_MainMenu::GamesBttn), {480, 440});
    // Starts hidden, and CheckMainMenu shows it once the adverts are ready.
    menu.MoreGamesBttnGO->SetActive(false);
    SettingsPanel(canvas, menu, character, *menu.MoreGamesBttnGO);
    GamesPanel(canvas, menu, character, *menu.MoreGamesBttnGO, games);
    RewardsPanel(canvas, menu);
    ConsentPanel(canvas, menu);
    LevelUI::RankUpPopup(refs);
    LevelUI::AchievementAlertObject(refs);
    // The first screen: back leaves the game, as a phone's back key does on an app's first screen.
    auto& back = canvas.AddComponent<BackKey>();
    // Pairs the reward panel with its own way of closing, so back banks the stars there instead of
    // leaving the game.
    back.popups.push_back({menu.RewardsMenu, call(&UI_MainMenu::CloseRewardsScreen)});
    back.back = [] { Application::Quit(); };
}
}  // namespace MainMenuScene
