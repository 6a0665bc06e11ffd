/*
 * Boots the whole game on a Harness up to its main menu and checks what a player meets there: the
 * reward for coming back, the settings and consent, the links behind the parental gate, the
 * more-games button and the rate-me popup. Services, Application and ServiceClock are shared by
 * the whole process, so the MainMenu fixture sets or resets them around each test. The reward
 * tests write the last visit and fix the clock before calling Boot, because the reward is decided
 * on the way up. The popup tests need no boot: they build a bare canvas or call the static mail
 * functions.
 */
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "app/scenes.h"
#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/rate_me_popup.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/audio_system.h"
#include "engine/harness.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/consent_form.h"
#include "services/more_games.h"
#include "services/parental_gate.h"
#include "services/service_clock.h"
#include "services/services.h"
#include "support/local_http_server.h"

namespace {
// The real game from its boot scene to its main menu, with the services of a fresh run.
class MainMenu : public ::testing::Test {
protected:
    // The opener only records each address and reports success, so no test leaves for a browser or
    // the store. The scenes must be registered before Boot loads the first one by name.
    MainMenu() {
        Services::ResetRun();
        RegisterGameScenes();
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener holds a pointer to this fixture and writes to opened, so it is taken away here,
    // before the members are destroyed. A fixed clock or a quit request left behind would carry
    // over to the next test in the process.
    ~MainMenu() override {
        Application::SetUrlOpener({});
        ServiceClock::SetForTests({});
        Services::ResetRun();
        Application::ClearQuitRequest();
    }
    // Gives the boot scene up to 8 seconds to reach the menu and returns false if it does not, so
    // callers assert on the result. The further half second lets the menu run some frames before a
    // test looks at it.
    bool Boot() {
        h.LoadScene(SceneNames::kBoot);
        if (!h.RunUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 8)) return false;
        h.Advance(0.5f);
        return true;
    }
    UI_MainMenu& menu() { return *h.Find("BaseUICanvas")->GetComponent<UI_MainMenu>(); }
    static bool Shown(const char* name) { return SceneObject::Find(name) != nullptr; }
    // Reads the number the gate asks for and taps its tens and then its units: 47 is 4 and 7, and
    // 5 would be 0 and 5. A failed assertion leaves only this helper, not the test that called it.
    void PassGate() {
        int n = ParentalGate::Instance()->Number();
        ASSERT_TRUE(h.Tap("GateDigit" + std::to_string(n / 10)));
        ASSERT_TRUE(h.Tap("GateDigit" + std::to_string(n % 10)));
    }
    // The five extra minutes keep the absence just past the whole day: 3 days become 72 hours and
    // 5 minutes, which still counts as 3 and cannot slip to 2 at the edge.
    static std::string DaysAgo(int days, std::chrono::system_clock::time_point now) {
        return ShowNotification::FormatLocal(now - std::chrono::hours(24 * days) - std::chrono::minutes(5));
    }

    Harness h;
    // Captures from before the boot, so a test can also count what was logged while the menu came
    // up.
    ScopedLogCapture log;
    std::vector<std::string> opened;
};

// Away 1, 3 or 7 whole days: the reward screen with as many stars as the reward, which the
// claim adds before going to the police station; other absences offer nothing.
TEST_F(MainMenu, TheComebackRewardAfterOneThreeOrSevenDays) {
    struct Case {
        int days, stars;
    };
    auto now = std::chrono::system_clock::now();
    // Freezes the clock at the instant DaysAgo counts back from, so the time the boot takes does
    // not change the absence.
    ServiceClock::SetForTests([now] { return now; });
    // 2 lies between two rewarded absences and 10 beyond the last, so the days have to match
    // exactly; reaching a threshold is not enough.
    for (Case c : {Case{3, 4}, Case{1, 2}, Case{7, 6}, Case{10, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.days);
        // All cases share one Harness, so the preferences and the GameManager of the case before
        // must go. Otherwise its stars and its time away would still be there at the next boot.
        h.prefs().DeleteAll();
        h.prefs().SetString("LastTime", DaysAgo(c.days, now));
        if (GameManager::instance) Destroy(GameManager::instance->sceneObject());
        ASSERT_TRUE(Boot());
        EXPECT_EQ(Shown("RewardsMenu"), c.stars > 0);
        if (!c.stars) continue;
        EXPECT_EQ(Widgets::GetText(h.Find("RewardText")), "You've recieved " + std::to_string(c.stars) + " Stars as a reward.");
        // With 4 stars, images 1 to 4 are found and 5 and 6 are not.
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(Shown(("RewardImage" + std::to_string(i)).c_str()), i <= c.stars) << i;
        // The stars shown stand in the middle of the card, however many there are.
        auto centre = [&](int i) { return h.Find("RewardImage" + std::to_string(i))->GetComponent<RectTransform>()->ScreenCentre().x; };
        // The midpoint between the first and the last star shown is the middle of the row, so with
        // 4 stars it is taken from images 1 and 4.
        EXPECT_NEAR((centre(1) + centre(c.stars)) / 2, h.Find("RewardsMenuCard")->GetComponent<RectTransform>()->ScreenCentre().x, 1);
        EXPECT_FALSE(Shown("MainMenuCharacter"));
        EXPECT_TRUE(h.analytics().HasScreen("RewardMenu"));
        // Said as well as written, after the menu's own greeting.
        h.Advance(5);
        auto history = h.world().GetSystem<AudioSystem>()->mixer().History();
        // The history is searched, not what is sounding now, so it does not matter whether the
        // line has already ended.
        EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](auto& r) { return r.clip == "mm_welcome_back"; }));
        // Read after the boot, so the check is on what the claim adds and not on the stars a new
        // game starts with.
        int before = GameManager::instance->currentStars;
        ASSERT_TRUE(h.Tap("RewardsClaimBttn"));
        EXPECT_EQ(GameManager::instance->currentStars, before + c.stars);
        ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "PoliceStation"; }, 5));
        EXPECT_EQ(GameManager::instance->GetComponent<ShowNotification>()->timeDifference.count(), 0) << "the same absence pays once";
    }
}

// The back key on the reward screen goes back to the menu with the stars, instead of leaving
// the game (which would have saved the time and lost the reward); the same absence pays once.
TEST_F(MainMenu, TheBackKeyOnTheRewardScreenKeepsTheStarsAndStaysOnTheMenu) {
    auto now = std::chrono::system_clock::now();
    ServiceClock::SetForTests([now] { return now; });
    h.prefs().SetString("LastTime", DaysAgo(3, now));
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Shown("RewardsMenu"));
    // The screen waits through a second of frames, so a message written on each of them would be
    // counted many times.
    h.Advance(1);
    EXPECT_EQ(log->Count("222 - Eligible for Reward 2"), 1) << "said once, not every frame the screen waits";
    const int before = GameManager::instance->currentStars;
    h.BackKey();
    h.Step();
    EXPECT_FALSE(Application::IsQuitRequested()) << "the back key left the game";
    EXPECT_FALSE(Shown("RewardsMenu"));
    EXPECT_TRUE(Shown("MainMenuCharacter"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    // Three days away are worth 4 stars, the same as the claim button gives for them.
    EXPECT_EQ(GameManager::instance->currentStars, before + 4);
    // Another second on the menu gives the reward the chance to be offered or paid again, which
    // must not happen.
    h.Advance(1);
    EXPECT_FALSE(Shown("RewardsMenu"));
    EXPECT_EQ(GameManager::instance->currentStars, before + 4);
    // Back again now leaves the game, as on any first screen.
    h.BackKey();
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(MainMenu, TheSettingsPanel) {
    ASSERT_TRUE(Boot());
    EXPECT_TRUE(h.analytics().HasScreen("MainMenu"));
    ASSERT_TRUE(h.Tap("SettingsButton"));
    h.Step();
    EXPECT_TRUE(h.analytics().HasScreen("Settings"));
    EXPECT_FALSE(Shown("MoreGamesButton"));
    EXPECT_FALSE(Shown("MainMenuCharacter"));
    EXPECT_EQ(Widgets::GetText(h.Find("VersionNumber")), "VERSION: " + Application::version());
    // Outside the consent area: no consent button, the terms in the middle.
    EXPECT_FALSE(Shown("ConsentFormBttn"));
    EXPECT_EQ(h.Find("ToSButton")->GetComponent<RectTransform>()->anchoredPosition.x, 0);

    // The switches: effects, then music while effects are muted makes no click.
    AudioSource* click = h.Find("SettingsMenu")->GetComponent<AudioSource>();
    ASSERT_TRUE(h.Tap("SFXButton"));
    EXPECT_TRUE(SoundManager::instance->muteSFX);
    EXPECT_EQ(Widgets::GetSprite(h.Find("SFXButton"))->name, "ui/button_sfx_off");
    // The tap on the effects switch may have left a click sounding. Stopping it makes isPlaying
    // below speak for the music switch alone.
    click->Stop();
    ASSERT_TRUE(h.Tap("MusicButton"));
    EXPECT_TRUE(SoundManager::instance->muteMusic);
    EXPECT_FALSE(click->isPlaying());
    // Both switches go back on, so the rest of the test runs with sound and each is seen to work
    // in both directions.
    ASSERT_TRUE(h.Tap("MusicButton"));
    ASSERT_TRUE(h.Tap("SFXButton"));
    EXPECT_FALSE(SoundManager::instance->muteSFX || SoundManager::instance->muteMusic);
    EXPECT_EQ(Widgets::GetSprite(h.Find("MusicButton"))->name, "ui/button_music_on");

    ASSERT_TRUE(h.Tap("CloseSettings"));
    EXPECT_FALSE(Shown("SettingsMenu"));
    EXPECT_TRUE(Shown("MainMenuCharacter"));

    // In the consent area the form comes up by itself once the answer is there; answered, the
    // settings offer the button (the terms move aside), which then shows nothing.
    QZConsentForm::isInEEAOrUnknown = true;
    // The menu looks at these shared flags as it runs, so one step after setting them is enough
    // for the form to appear.
    QZConsentForm::downloadedEEALocation = true;
    h.Step();
    ASSERT_TRUE(Shown("ConsentPanel"));
    ASSERT_TRUE(h.Tap("ConsentNo"));
    EXPECT_FALSE(Shown("ConsentPanel"));
    // A refusal is an answer too: the question counts as settled while personalised ads stay off.
    EXPECT_EQ(h.prefs().GetInt("hasPickedConsent"), 1);
    EXPECT_EQ(h.prefs().GetInt("personalisedAdsAllowed"), 0);
    ASSERT_TRUE(h.Tap("SettingsButton"));
    h.Step();
    EXPECT_TRUE(Shown("ConsentFormBttn"));
    // The terms button stood at 0 while it was alone; it moves to -110 to make room for the
    // consent button.
    EXPECT_EQ(h.Find("ToSButton")->GetComponent<RectTransform>()->anchoredPosition.x, -110);
    ASSERT_TRUE(h.Tap("ConsentFormBttn"));
    h.Step();
    EXPECT_FALSE(Shown("ConsentPanel")) << "answered: the button shows nothing";
    h.BackKey();
    EXPECT_FALSE(Shown("SettingsMenu")) << "the back key closes the panel";
}

// Every link of the menus waits for a grown-up: refused, nothing opens; passed, the address.
TEST_F(MainMenu, EveryLinkWaitsForTheParentalGate) {
    ASSERT_TRUE(Boot());
    struct Case {
        std::function<void()> open;
        std::string opens;
    };
    // Built from the application's own identifier, so the expected address follows it if it
    // changes.
    std::string store = "market://details?id=" + Application::identifier();
    // The order matters: the first case opens the settings, the next two use the panel while it is
    // still open, and the last closes it to reach the rate button on the menu.
    std::vector<Case> cases = {
        {[&] { h.Tap("SettingsButton"), h.Tap("PrivacyButton"); }, "https://www.qzgames.example/privacy"},
        {[&] { h.Tap("ToSButton"); }, "https://www.qzgames.example/terms"},
        {[&] { h.Tap("ContactButton"); }, RateMePopup::FeedbackMailAddress()},
        {[&] { h.Tap("CloseSettings"), h.Tap("RateUsButton"); }, store},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.opens);
        c.open();
        ASSERT_TRUE(Shown("GatePanel"));
        EXPECT_TRUE(opened.empty());
        ASSERT_TRUE(h.Tap("GateClose"));
        EXPECT_TRUE(opened.empty());
        // The store case cannot simply be run again, because its first tap closes the settings and
        // they are closed already; only the rate button is tapped the second time.
        if (c.opens == store) {
            h.Step();
            EXPECT_TRUE(Shown("RateUsButton")) << "refused: a grown-up can still rate later";
            EXPECT_FALSE(GameManager::instance->hasRated);
            ASSERT_TRUE(h.Tap("RateUsButton"));
        } else {
            c.open();
        }
        PassGate();
        // Comparing the whole list shows that one address was opened, and only once.
        EXPECT_EQ(opened, std::vector<std::string>{c.opens});
        // The next case expects an empty list until its own gate is passed.
        opened.clear();
    }
    // After rating, the button stays hidden and neither prompt comes again.
    EXPECT_FALSE(Shown("RateUsButton"));
    EXPECT_TRUE(GameManager::instance->hasRated && GameManager::instance->shownRateMe_Minigame &&
                GameManager::instance->shownRateMe_Customise);
}

// The more-games button shows only with every tile's picture, the network, and the consent
// question settled.
TEST_F(MainMenu, TheMoreGamesButtonWaitsForAWholePage) {
    ASSERT_TRUE(Boot());
    MoreGamesManager* games = h.Find("BaseUICanvas")->GetComponent<MoreGamesManager>();
    auto picture = std::make_shared<Texture2D>(Texture2D{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)});
    auto ad = std::make_shared<QZHouseAd>();
    // The manager and the test share this advert, so the picture given to it later reaches the
    // manager without adding it again.
    games->adverts.push_back(ad);
    h.Step();
    EXPECT_FALSE(Shown("MoreGamesButton")) << "a picture is missing";
    ad->image = picture;
    struct Case {
        bool online, inArea, picked, shown;
    };
    // The consent answer counts only inside the area: outside it the button shows with nothing
    // picked, inside it waits for the answer. The case that shows the button in the area comes
    // last, because the taps after the loop need it on the screen.
    for (Case c :
         {Case{true, false, false, true}, Case{false, false, false, false}, Case{true, true, false, false}, Case{true, true, true, true}}) {
        Application::SetInternetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                      : NetworkReachability::NotReachable);
        QZConsentForm::isInEEAOrUnknown = c.inArea;
        h.prefs().SetInt("hasPickedConsent", c.picked ? 1 : 0);
        h.Step();
        EXPECT_EQ(Shown("MoreGamesButton"), c.shown) << c.online << c.inArea << c.picked;
    }
    ASSERT_TRUE(h.Tap("MoreGamesButton"));
    EXPECT_TRUE(h.analytics().HasScreen("More_Games_Menu"));
    EXPECT_FALSE(Shown("MoreGamesButton"));
    ASSERT_TRUE(h.Tap("CloseGamesMenu"));
    EXPECT_TRUE(Shown("MoreGamesButton"));
}

TEST(RateMePopupTest, TheBackKeyClosesItAsCloseDoes) {
    Harness h;
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& mask = SceneObject::Create("Mask", canvas);
    RateMePopup& popup = RateMePopup::Build(canvas);
    // The popup hides the mask while it is open and brings it back on closing, so the mask's state
    // tells whether the back key took the same way out as the close button.
    popup.Mask = mask;
    popup.sceneObject().SetActive(true);
    h.Step();
    EXPECT_FALSE(mask.activeSelf());
    h.BackKey();
    EXPECT_FALSE(popup.sceneObject().activeSelf());
    EXPECT_TRUE(mask.activeSelf());
    // Closing must not lead on to the question about writing a mail.
    EXPECT_FALSE(popup.EmailUsPopup->activeSelf());
}

TEST(RateMePopupTest, TheFeedbackMailIsEscapedForAnAddress) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // A space becomes %20, and a plus is escaped so that it cannot be read as a space. An
    // ampersand or equals sign left as it is would split the text into further fields of the
    // address.
    for (Case c : {Case{"What I think of Kestrel Police", "What%20I%20think%20of%20Kestrel%20Police"}, Case{"a+b&c=d", "a%2Bb%26c%3Dd"},
                   Case{"\nmodel:x", "%0Amodel%3Ax"}})
        EXPECT_EQ(RateMePopup::MyEscapeURL(c.text), c.escaped);
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the prefix.
    std::string mail = RateMePopup::FeedbackMailAddress();
    EXPECT_EQ(mail.rfind("mailto:support@qzgames.example?subject=What%20I%20think%20of%20", 0), 0u) << mail;
    // The ampersand and equals sign around body stay unescaped because they separate the fields;
    // only the text inside a field is escaped, here the line breaks and the colon.
    EXPECT_NE(mail.find("&body=%0A%0A%0A%0A%0A%0A%0Amodel%3A"), std::string::npos) << mail;
    EXPECT_EQ(mail.find(' '), std::string::npos);
}
}  // namespace
