/*
 * Checks that requests to leave the game are held until the number task is answered. Each test
 * triggers a request, steps a frame so the gate can appear, then taps its buttons by object name
 * as a player would. A recorder replaces the real URL opener, so the list of opened addresses
 * shows what got past the gate.
 */
#include "services/parental_gate.h"

#include "engine/ui/text.h"
#include "services/ad_renderer.h"
#include "services/house_ad.h"
#include "services/more_games.h"
#include "services_fixture.h"

namespace {
class Gate : public ServicesTest {
protected:
    Gate() {
        ParentalGate::Install();
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener captures this fixture, so it is removed before the fixture goes away.
    ~Gate() override { Application::SetUrlOpener({}); }
    ParentalGate& gate() { return *ParentalGate::Instance(); }
    std::string Task() { return h.Find("GateTask")->GetComponent<Text>()->text; }
    // A grown-up reads the words and taps the digits.
    void Answer(bool right) {
        int n = gate().Number();
        EXPECT_EQ(Task(), "Tap the numbers: " + ParentalGate::InWords(n));
        // The wrong digit is the tens digit moved on by one, wrapping from 9 to 1: for 42 it taps
        // 5, for 95 it taps 1. It can never equal the right one.
        int first = right ? n / 10 : (n / 10) % 9 + 1;
        EXPECT_TRUE(h.Tap("GateDigit" + std::to_string(first)));
        // The second digit is tapped only on the right path, because one wrong digit already
        // closes the gate.
        if (right) { EXPECT_TRUE(h.Tap("GateDigit" + std::to_string(n % 10))); }
    }
    std::vector<std::string> opened;
};

TEST_F(Gate, NumbersInWords) {
    struct Case {
        int n;
        const char* words;
    };
    // Covers the joined form, the irregular teens, a round ten without a unit, the largest
    // two-digit number and a single digit.
    for (Case c :
         {Case{42, "forty-two"}, Case{11, "eleven"}, Case{19, "nineteen"}, Case{70, "seventy"}, Case{99, "ninety-nine"}, Case{5, "five"}})
        EXPECT_EQ(ParentalGate::InWords(c.n), c.words);
}

// Every way the services leave the game waits for the gate: refused, nothing opens; passed, it does.
TEST_F(Gate, NothingLeavesTheGameWithoutAGrownUp) {
    // Four bytes per pixel, so 64 x 64 needs 16384 bytes.
    auto picture = std::make_shared<Texture2D>(Texture2D{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)});
    auto advert = std::make_shared<QZHouseAd>();
    advert->slotId = "Menu1";
    advert->adURL = "com.qzgames.rocket";
    advert->image = picture;
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    // The lambdas hold the locals above by reference and run twice each, once for the refusal and
    // once for the pass.
    std::vector<Case> cases = {
        {"house advert",
         [&] {
             auto& r = SceneObject::Create("R").AddComponent<QZAdRenderer>();
             r.advert = advert;
             r.Click();
         }},
        {"default advert",
         [&] {
             SceneObject::Create("D").AddComponent<QZAdRenderer>().defaultLocationAndroid = "com.qzgames.x";
             // By the second run there may be two objects named D. Either will do, as both carry
             // the same default location.
             SceneObject::Find("D")->GetComponent<QZAdRenderer>()->Click();
         }},
        {"more-games tile",
         [&] {
             auto& t = SceneObject::Create("T").AddComponent<MoreGamesRenderer>();
             t.SetAdvert(advert);
             t.Click();
         }},
        {"maker's page", [] { QZHouseAdInterface::OpenMoreGamesPage(); }},
        {"rate", [] { PluginInterface::NativeInstance()->OpenStoreToRate(); }},
        {"store page", [] { PluginInterface::NativeInstance()->OpenStoreToApp("com.qzgames.boat"); }},
        {"web page", [] { Application::OpenURL("https://www.qzgames.example/privacy"); }},
        {"e-mail", [] { Application::OpenURL("mailto:support@qzgames.example"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the single opening expected at the end belongs to this one.
        opened.clear();
        c.open();
        h.Step();
        // Fatal on failure, because answering needs the gate's objects on screen.
        ASSERT_TRUE(gate().IsShowing());
        EXPECT_TRUE(opened.empty());
        Answer(false);
        EXPECT_FALSE(gate().IsShowing());
        EXPECT_TRUE(opened.empty()) << "a wrong digit refuses";
        // A refusal drops the request, so it has to be made again. Finding exactly one opening
        // afterwards also shows that the refused request was not kept and opened along with it.
        c.open();
        h.Step();
        Answer(true);
        EXPECT_FALSE(gate().IsShowing());
        EXPECT_EQ(opened.size(), 1u);
    }
}

TEST_F(Gate, CloseAndTheBackKeyRefuseAndTheLineIsSpokenUnlessMuted) {
    Application::OpenURL("https://www.qzgames.example/terms");
    h.Step();
    EXPECT_TRUE(gate().IsShowing());
    EXPECT_TRUE(gate().GetComponent<AudioSource>()->isPlaying()) << "the grown-up line is spoken";
    h.BackKey();
    EXPECT_FALSE(gate().IsShowing());
    // Set before the next request, so the gate comes up with the voice already muted.
    ParentalGate::voiceMuted = [] { return true; };
    Application::OpenURL("https://www.qzgames.example/terms");
    h.Step();
    EXPECT_FALSE(gate().GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(h.Tap("GateClose"));
    EXPECT_FALSE(gate().IsShowing());
    EXPECT_TRUE(opened.empty());
    // The hook is static and would otherwise keep the voice muted in later tests.
    ParentalGate::voiceMuted = {};
}
}  // namespace
