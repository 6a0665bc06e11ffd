// The main menu as a family meets it, against the local service server: back after three days,
// the consent question in the consent area, the comeback reward, the settings (each switch, the
// version, the consent button), more games with tiles from the server, the parental gate refused
// and passed, and rate-us. A picture of each step goes to $KP_E2E_SHOTS.
#include "audio/sound_manager.h"
#include "core/widgets.h"
#include "engine/application.h"
#include "services/parental_gate.h"
#include "services/services.h"
#include "services/show_notification.h"
#include "support/local_http_server.h"
#include "support/service_server.h"
#include "tests/e2e/play_through.h"

namespace {
void PassGate(PlayThrough& p) {
    int n = ParentalGate::Instance()->Number();
    ASSERT_TRUE(p.h.Tap("GateDigit" + std::to_string(n / 10)));
    ASSERT_TRUE(p.h.Tap("GateDigit" + std::to_string(n % 10)));
}
bool Shown(const char* name) { return SceneObject::Find(name) != nullptr; }
}  // namespace

TEST(MainMenuPlayThrough, BackAfterThreeDaysSettingsMoreGamesTheGateAndRateUs) {
    Services::ResetRun();
    ServiceServer server;
    ASSERT_TRUE(server.Ok());
    ScopedSettings settings(R"({"consent":{"locationUrl":")" + server.Url("/eea/getconfig/pubvendors") + R"("},)" +
                            R"("moreGames":{"feedUrl":")" + server.Url("/ad/71.json") + R"("}})");
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    MemoryPreferenceStore store;
    // Left three days and a few minutes ago.
    auto left = std::chrono::system_clock::now() - std::chrono::hours(72) - std::chrono::minutes(5);
    store.SetString("LastTime", ShowNotification::FormatLocal(left));
    PlayThrough p("main-menu", &store);
    ASSERT_TRUE(p.WaitForScene("MainMenu"));

    // The consent question comes up once the server has said where we are.
    ASSERT_TRUE(StepUntil(
        p.h, [] { return Shown("ConsentPanel"); }, 10));
    p.h.Advance(0.5f);
    p.Shot("consent-form");
    ASSERT_TRUE(p.h.Tap("ConsentYes"));
    EXPECT_EQ(store.GetInt("personalisedAdsAllowed"), 1);

    // The comeback reward: four stars, claimed, then the police station.
    ASSERT_TRUE(Shown("RewardsMenu"));
    p.Shot("comeback-reward");
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("RewardText")), "You've recieved 4 Stars as a reward.");
    ASSERT_TRUE(p.h.Tap("RewardsClaimBttn"));
    ASSERT_TRUE(p.WaitForScene("PoliceStation"));
    EXPECT_EQ(PlayThrough::gm().currentStars, 4);
    p.h.Advance(2.5f);
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("HomeButton"));
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    p.h.Advance(1);
    EXPECT_FALSE(Shown("RewardsMenu")) << "the same absence paid twice";

    // Settings: each switch, the version, the consent button (in the consent area).
    ASSERT_TRUE(p.h.Tap("SettingsButton"));
    p.h.Advance(0.3f);
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("VersionNumber")), "VERSION: " + Application::version());
    EXPECT_TRUE(Shown("ConsentFormBttn"));
    p.Shot("settings");
    ASSERT_TRUE(p.h.Tap("SFXButton"));
    ASSERT_TRUE(p.h.Tap("MusicButton"));
    p.h.Step();
    EXPECT_TRUE(SoundManager::instance->muteSFX && SoundManager::instance->muteMusic);
    p.Shot("settings-muted");
    ASSERT_TRUE(p.h.Tap("SFXButton"));
    ASSERT_TRUE(p.h.Tap("MusicButton"));
    ASSERT_TRUE(p.h.Tap("CloseSettings"));

    // More games: the button comes once every tile has its picture from the server.
    ASSERT_TRUE(StepUntil(
        p.h, [] { return Shown("MoreGamesButton"); }, 30));
    p.Shot("menu-with-more-games");
    ASSERT_TRUE(p.h.Tap("MoreGamesButton"));
    p.h.Advance(0.5f);
    p.Shot("more-games");
    EXPECT_FALSE(server.RequestsTo("/pictures").empty());

    // A tile asks for a grown-up: a wrong answer opens nothing, the right one the store page.
    ASSERT_TRUE(p.h.Tap("NewGameTile(Clone)"));
    ASSERT_TRUE(Shown("GatePanel"));
    p.Shot("parental-gate");
    int n = ParentalGate::Instance()->Number();
    ASSERT_TRUE(p.h.Tap("GateDigit" + std::to_string(n / 10 == 9 ? 1 : n / 10 + 1)));
    EXPECT_FALSE(Shown("GatePanel"));
    EXPECT_TRUE(opened.empty());
    p.Shot("parental-gate-refused");
    ASSERT_TRUE(p.h.Tap("NewGameTile(Clone)"));
    PassGate(p);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=com.qzgames.fireengine");
    ASSERT_TRUE(p.h.Tap("CloseGamesMenu"));

    // Rate us: through the gate to the store page; the button is gone for good.
    ASSERT_TRUE(p.h.Tap("RateUsButton"));
    PassGate(p);
    EXPECT_EQ(opened.back(), "market://details?id=" + Application::identifier());
    p.h.Advance(0.3f);
    EXPECT_FALSE(Shown("RateUsButton"));
    p.Shot("after-rating");
    Application::SetUrlOpener({});
}
