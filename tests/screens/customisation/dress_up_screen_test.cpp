// The dress-up screen around the stand: the first visit's tutorial, home, and broken data.
#include "screens/customisation/ui_customisation.h"
#include "tests/screens/customisation/dress_up_fixture.h"

TEST(DressUpScreen, TheTutorialOpensOneButtonAtATimeThenHomeLeadsToTheMap) {
    DressUpFixture f(3, true);
    f.Open();
    f.h.Step();
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "Welcome"), 1) << "the spoken welcome";
    EXPECT_EQ(SoundLog::Count("customisation_tut_suit"), 0) << "then the first step";
    EXPECT_TRUE(f.Shown("HandPrompt1"));
    for (const char* closed : {"PreviousSuit", "NextHat", "PreviousHat", "HomeButton"}) EXPECT_FALSE(f.Interactable(closed)) << closed;
    // Home does nothing yet.
    f.h.Tap("HomeButton");
    f.h.Advance(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Customisation");
    EXPECT_EQ(SoundLog::Count("customisation_tut_suit"), 1);

    ASSERT_TRUE(f.Press("NextSuit"));
    EXPECT_FALSE(f.Shown("HandPrompt1"));
    EXPECT_TRUE(f.Shown("HandPrompt3"));
    for (const char* open : {"PreviousSuit", "NextHat", "PreviousHat"}) EXPECT_TRUE(f.Interactable(open)) << open;
    EXPECT_FALSE(f.Interactable("HomeButton"));
    f.h.Advance(3);
    EXPECT_EQ(SoundLog::Count("customisation_tut_hat"), 1);

    ASSERT_TRUE(f.Press("NextHat"));
    EXPECT_FALSE(f.Shown("HandPrompt3"));
    EXPECT_TRUE(f.Shown("HandPrompt5"));
    EXPECT_TRUE(f.Interactable("HomeButton"));
    // Said in turn after the lines before it and the rate-us prompt's.
    f.h.Advance(7);
    EXPECT_EQ(SoundLog::Count("customisation_tut_home"), 1);
    ASSERT_TRUE(f.Shown("RateUs"));
    ASSERT_TRUE(f.Press("RateClose"));

    ASSERT_TRUE(f.Press("HomeButton"));
    EXPECT_EQ(f.h.analytics().Count("Character", "Customised", "Success"), 1);
    EXPECT_FALSE(f.gm().customisationTutorial);
    ASSERT_TRUE(f.h.RunUntil([] { return SceneManager::ActiveSceneName() == SceneNames::kMap; }, 5));
    EXPECT_EQ(f.gm().curClothingTorsoID, 1);
    EXPECT_EQ(f.gm().hatSkinName, "hat_helmet");
}

TEST(DressUpScreen, ALaterVisitHasNoTutorialAndEveryButtonOpen) {
    DressUpFixture f(3, false);
    f.Open();
    for (int hand = 1; hand <= 5; ++hand) EXPECT_FALSE(f.Shown("HandPrompt" + std::to_string(hand))) << hand;
    for (const char* open : {"NextSuit", "PreviousSuit", "NextHat", "PreviousHat", "HomeButton"}) EXPECT_TRUE(f.Interactable(open)) << open;
    ASSERT_TRUE(f.Press("PreviousSuit"));
    EXPECT_EQ(f.stand().curSuit, 1);
    // The back key closes the lock screen first, then leaves for the map as home does.
    ASSERT_TRUE(f.Press("NextSuit"));
    ASSERT_TRUE(f.Press("NextSuit"));
    ASSERT_TRUE(f.Shown("ItemLocked"));
    f.h.BackKey();
    EXPECT_FALSE(f.Shown("ItemLocked"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Customisation");
    f.h.BackKey();
    ASSERT_TRUE(f.h.RunUntil([] { return SceneManager::ActiveSceneName() == SceneNames::kMap; }, 5));
    EXPECT_EQ(f.h.analytics().Count("Character", "Customised", "Success"), 1);
}

// Bad saved values and broken scene data: one clear error each, the scene still opens and works.
TEST(DressUpScreen, BrokenDataIsLoggedAndTheSceneStillWorks) {
    struct Case {
        const char* what;
        void (*spoil)(DressUpFixture&);
        const char* error;
    };
    for (auto c :
         {Case{"a saved suit past the stand", [](DressUpFixture& f) { f.gm().curSuitForCustomisation = 12; },
               "the saved suit 12 is not on the stand"},
          Case{"a saved outfit that does not exist", [](DressUpFixture& f) { f.gm().curClothingTorsoID = 99; }, "there is no outfit 99"},
          Case{"a saved hat the officer has no skin for", [](DressUpFixture& f) { f.gm().hatSkinName = "Helmet"; },
               "no skin \"Helmet\""}}) {
        SCOPED_TRACE(c.what);
        DressUpFixture f(4);
        c.spoil(f);
        ScopedLogCapture log;
        f.Open();
        EXPECT_TRUE(log->Contains(c.error, LogLevel::Error));
        EXPECT_EQ(f.Worn("Hat"), "character/hat_police") << "the officer keeps its look";
        ASSERT_TRUE(f.Press("NextSuit"));
        EXPECT_EQ(f.Worn("Torso"), GameClothing()[static_cast<size_t>(f.stand().curSuit)]->TorsoSprite->name) << "and dresses again";
    }
    // A save from a game that had more outfits: the last one there is, on the stand and worn.
    {
        DressUpFixture f(10);
        f.h.prefs().SetInt("ClothingID", 12);
        f.h.prefs().SetInt("curSuit", 12);
        ScopedLogCapture log;
        f.gm().LoadAll();
        EXPECT_TRUE(log->Contains("the stored \"ClothingID\" is 12, outside 0 to 8; using 8", LogLevel::Error));
        EXPECT_TRUE(log->Contains("the stored \"curSuit\" is 12, outside 0 to 8; using 8", LogLevel::Error));
        f.Open();
        EXPECT_EQ(f.stand().curSuit, 8);
        EXPECT_EQ(f.Worn("Torso"), "character/torso_commissioner");
    }
    // The stand's lists out of step, and no officer to dress: the stand still works.
    DressUpFixture f(4);
    f.Open();
    ScopedLogCapture log;
    CM_ClothesStand& stand = f.stand();
    stand.hatNames.pop_back();
    stand.Start();
    EXPECT_TRUE(log->Contains("the stand's lists do not match (9 suits, 9 outfits, 5 hats, 5 hat records, 4 skin names)", LogLevel::Error));
    Destroy(f.character());
    f.h.Step();
    ASSERT_TRUE(f.Press("NextSuit"));
    EXPECT_EQ(f.gm().curClothingTorsoID, 1);
}
