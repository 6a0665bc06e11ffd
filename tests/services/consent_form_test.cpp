#include "services/consent_form.h"

#include "engine/preference_store.h"
#include "engine/ui/button.h"
#include "services_fixture.h"

namespace {
class ConsentForm : public ServicesTest {
protected:
    // The form as a menu holds it: a hidden panel with its two buttons.
    QZConsentForm& MakeForm() {
        SceneObject& holder = SceneObject::Create("ConsentForm");
        SceneObject& panel = SceneObject::Create("ConsentPanel", holder);
        SceneObject& yes = SceneObject::Create("Yes", panel);
        SceneObject& no = SceneObject::Create("No", panel);
        yes.AddComponent<Button>();
        no.AddComponent<Button>();
        panel.SetActive(false);
        auto& form = holder.AddComponent<QZConsentForm>();
        form.Panel = panel;
        form.YesButton = yes;
        form.NoButton = no;
        return form;
    }
    void Location(const std::string& path) { Use(R"({"consent":{"locationUrl":")" + Server().Url(path) + R"("}})"); }
    static bool Showing(QZConsentForm& f) { return f.Panel->activeSelf(); }
};

TEST_F(ConsentForm, InTheAreaTheFormShowsAfterTheAnswerAndYesIsStoredForGood) {
    Location("/eea/getconfig/pubvendors");
    QZConsentForm& form = MakeForm();
    h.Step();
    EXPECT_FALSE(Showing(form)) << "no answer yet";
    ASSERT_TRUE(Until([] { return QZConsentForm::downloadedEEALocation; }));
    h.Step();
    EXPECT_TRUE(Showing(form));
    EXPECT_TRUE(log->Contains("isInEEAOrUnknown jsonValue: True"));
    form.YesButton->GetComponent<Button>()->Click();
    h.Step();
    EXPECT_FALSE(Showing(form));
    EXPECT_EQ(h.prefs().GetInt("hasPickedConsent"), 1);
    EXPECT_EQ(h.prefs().GetInt("personalisedAdsAllowed"), 1);
    // The menu's consent button after the answer shows nothing.
    form.ShowConsentForm();
    h.Step();
    EXPECT_FALSE(Showing(form));

    // The next run asks the location again but never shows the form.
    Services::ResetRun();
    QZConsentForm& again = MakeForm();
    ASSERT_TRUE(Until([] { return QZConsentForm::downloadedEEALocation; }));
    h.Step(3);
    EXPECT_FALSE(Showing(again));
}

// What each kind of answer does: only a readable answer counts, and only "in the area" shows.
TEST_F(ConsentForm, EachLocationAnswer) {
    struct Case {
        const char* path;
        bool answered, inArea;
    };
    for (Case c : {Case{"/eea/getconfig/pubvendors", true, true}, Case{"/outside/getconfig/pubvendors", true, false},
                   Case{"/nomember/getconfig/pubvendors", true, false}, Case{"/fault/404/getconfig/pubvendors", false, false},
                   Case{"/fault/500/getconfig/pubvendors", false, false}, Case{"/fault/garbage/getconfig/pubvendors", false, false},
                   Case{"/fault/cut/getconfig/pubvendors", false, false}, Case{"/fault/slow/eea/getconfig/pubvendors", true, true}}) {
        SCOPED_TRACE(c.path);
        Services::ResetRun();
        Location(c.path);
        h.prefs().DeleteAll();
        QZConsentForm& form = MakeForm();
        // One request goes out at once; give it time to come back.
        ASSERT_TRUE(Until([&] { return QZConsentForm::downloadedEEALocation || !Server().RequestsTo(std::string(c.path)).empty(); }));
        Until([] { return QZConsentForm::downloadedEEALocation; }, c.answered ? 10 : 0.3);
        h.Step(2);
        EXPECT_EQ(QZConsentForm::downloadedEEALocation, c.answered);
        EXPECT_EQ(QZConsentForm::isInEEAOrUnknown, c.inArea);
        EXPECT_EQ(Showing(form), c.inArea);
        EXPECT_FALSE(QZConsentForm::personalisedAdsAllowed());
        Destroy(form.sceneObject());
        h.Step();
    }
}

TEST_F(ConsentForm, OfflineNoRequestIsMadeUntilTheDeviceComesOnline) {
    Location("/eea/getconfig/pubvendors");
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    QZConsentForm& form = MakeForm();
    h.Advance(11);  // three polls
    EXPECT_TRUE(Server().RequestsTo("/eea").empty());
    EXPECT_FALSE(Showing(form));
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(Until([] { return QZConsentForm::downloadedEEALocation; }));
    h.Step();
    EXPECT_TRUE(Showing(form));
    // No answer was given: personalised adverts stay off.
    EXPECT_FALSE(QZConsentForm::personalisedAdsAllowed());
}

TEST_F(ConsentForm, ASilentServerHoldsNoFrameAndThePollAsksAgain) {
    Use(R"({"consent":{"locationUrl":")" + Server().Url("/fault/silent/getconfig/pubvendors") + R"(","timeoutSeconds":0.5}})");
    MakeForm();
    int frames = 0;
    // Frames keep coming while the first request hangs; the poll's second attempt follows 5 s later.
    EXPECT_FALSE(StepUntil(
        h, [] { return QZConsentForm::downloadedEEALocation; }, 0.3, &frames));
    EXPECT_GT(frames, 20);
    h.Advance(5.5f);
    EXPECT_TRUE(Until([&] { return Server().RequestsTo("/fault/silent").size() >= 2; }));
}
}  // namespace
