// The clothes stand: which suit and hat next and previous lead to at each rank, the lock screen,
// the change kept by the progress, the shake, the rate-me prompt and a touch on the officer.
#include "tests/screens/customisation/dress_up_fixture.h"

namespace {
enum class Step { Next, Previous };
// The two helpers turn a step into the scene name of its button, so that one table of cases can
// drive both directions.
const char* SuitButton(Step s) { return s == Step::Next ? "NextSuit" : "PreviousSuit"; }
const char* HatButton(Step s) { return s == Step::Next ? "NextHat" : "PreviousHat"; }
}  // namespace

// Suit i opens at RankID i + 2: the game has a suit for each rank from the second.
TEST(ClothesStand, SuitsWrapAndLockByRank) {
    struct Case {
        const char* what;
        int rank, from;
        Step step;
        // The suit expected after the press; it equals from when the step is refused or leads
        // nowhere else.
        int to;
        const char* lockedFor;  // the rank the lock screen names, or none
        int suitsOnStand = 0;   // all of them
    };
    // Rank 4 opens suits 0, 1 and 2, since 2 + 2 = 4; suit 3 needs RankID 5, which the lock screen
    // names Lieutenant. Previous on 0 goes to the highest open suit: 4 - 2 = 2 at rank 4 and 10 -
    // 2 = 8 at the top rank, but 4 when the stand keeps only five suits. At rank 1 not even suit 0
    // has its rank, yet it stays the one to fall back on.
    for (auto c : {Case{"rank 4 opens suits 0 to 2: previous on 0 is 2", 4, 0, Step::Previous, 2, nullptr},
                   Case{"next on 2 is locked until Lieutenant", 4, 2, Step::Next, 2, "Lieutenant"},
                   Case{"previous down to an open one", 4, 2, Step::Previous, 1, nullptr},
                   Case{"next on the last suit is suit 0, with no lock check", 1, 8, Step::Next, 0, nullptr},
                   Case{"previous on 0 at the top rank is the last suit", 10, 0, Step::Previous, 8, nullptr},
                   Case{"with fewer suits than ranks, previous on 0 stops at the last suit", 10, 0, Step::Previous, 4, nullptr, 5},
                   Case{"previous on 0 at the first rank stays on 0", 1, 0, Step::Previous, 0, nullptr},
                   Case{"without a rank every next suit is locked", 0, 0, Step::Next, 0, "Sergeant"}}) {
        SCOPED_TRACE(c.what);
        DressUpFixture f(c.rank);
        f.gm().curSuitForCustomisation = c.from;
        // Both saved values start on the same suit, so a refused step must leave
        // curClothingTorsoID at from, and an accepted one must move it together with curSuit.
        f.gm().curClothingTorsoID = c.from;
        f.Open(c.suitsOnStand);
        ASSERT_EQ(f.stand().curSuit, c.from);
        ASSERT_TRUE(f.Press(SuitButton(c.step)));
        EXPECT_EQ(f.stand().curSuit, c.to);
        EXPECT_EQ(f.gm().curClothingTorsoID, c.to) << "a refused suit changes nothing";
        EXPECT_EQ(f.Shown("ItemLocked"), c.lockedFor != nullptr);
        if (c.lockedFor) {
            EXPECT_EQ(f.LockedRank(), c.lockedFor);
            // The picture is of the suit that was asked for, not of the one kept. Using from + 1
            // works because both locked cases press next and neither starts on the last suit: from
            // 2 it is suit 3, and without a rank it is suit 1.
            EXPECT_EQ(Widgets::GetSprite(SceneObject::Find("unlockSuit")), GameClothing()[static_cast<size_t>(c.from + 1)]->LockedSprite);
            f.h.Advance(0.6f);
            EXPECT_EQ(SoundLog::Count("Locked"), 1) << "the lock screen says not yet, after the welcome";
            ASSERT_TRUE(f.Press("LockedContinue"));
            EXPECT_FALSE(f.Shown("ItemLocked"));
        }
    }
}

// Hats open at RankIDs 1, 2, 3, 6 and 10.
TEST(ClothesStand, HatsWrapAndLockByRankAndTheNewestIsReachedBothWays) {
    struct Case {
        const char* what;
        int rank, from;
        Step step;
        int to;
        const char* lockedFor;
    };
    // At rank 3 hats 0, 1 and 2 are open, their RankIDs 1, 2 and 3 being reached. Previous on 0
    // therefore lands on 2, while next on 2 asks for hat 3, which needs RankID 6 and is refused.
    for (auto c : {Case{"next reaches the hat of this very rank", 3, 1, Step::Next, 2, nullptr},
                   Case{"previous on 0 wraps to it too", 3, 0, Step::Previous, 2, nullptr},
                   Case{"and the hat after it is locked", 3, 2, Step::Next, 2, "Inspector"},
                   Case{"next on the last hat is hat 0", 10, 4, Step::Next, 0, nullptr},
                   Case{"previous at the top rank wraps to the last hat", 10, 0, Step::Previous, 4, nullptr}}) {
        SCOPED_TRACE(c.what);
        DressUpFixture f(c.rank);
        // The progress keeps the hat by name, so the stand has to find its index again on opening;
        // the check of curHat before the press covers that.
        f.gm().hatSkinName = GameHats()[static_cast<size_t>(c.from)].HatName;
        f.Open();
        ASSERT_EQ(f.stand().curHat, c.from);
        ASSERT_TRUE(f.Press(HatButton(c.step)));
        EXPECT_EQ(f.stand().curHat, c.to);
        EXPECT_EQ(f.gm().hatSkinName, GameHats()[static_cast<size_t>(c.to)].HatName);
        EXPECT_EQ(f.Worn("Hat"), GameHats()[static_cast<size_t>(c.to)].HatUnlockSprite->name);
        EXPECT_EQ(f.Shown("ItemLocked"), c.lockedFor != nullptr);
        if (c.lockedFor) {
            EXPECT_EQ(f.LockedRank(), c.lockedFor);
            EXPECT_EQ(Widgets::GetSprite(SceneObject::Find("unlockSuit")), GameHats()[static_cast<size_t>(c.from + 1)].HatUnlockSprite);
        }
    }
}

// Rank 6 opens suits 0 to 4 and hats 0 to 3, so no press here is refused: two steps lead to suit 2
// and one to hat 1.
TEST(ClothesStand, AChangeDressesTheOfficerAtOnceAndQuittingKeepsIt) {
    DressUpFixture f(6);
    f.Open();
    EXPECT_TRUE(f.h.analytics().HasScreen("Customisation"));
    EXPECT_EQ(f.Worn("Torso"), "character/torso");
    ASSERT_TRUE(f.Press("NextSuit"));
    ASSERT_TRUE(f.Press("NextSuit"));
    ASSERT_TRUE(f.Press("NextHat"));
    const Clothing& detective = *GameClothing()[2];
    EXPECT_EQ(f.Worn("Torso"), detective.TorsoSprite->name);
    EXPECT_EQ(f.Worn("ArmLeftUpper"), detective.LeftArmSprite->name);
    EXPECT_EQ(f.Worn("ArmRightLowerFront"), detective.RightArmSprite->name) << "every arm slot";
    EXPECT_EQ(f.Worn("Hat"), "character/hat_helmet");
    EXPECT_EQ(Widgets::GetSprite(&f.stand().sceneObject()), detective.LockedSprite) << "the stand shows the suit";
    EXPECT_EQ(Widgets::GetSprite(SceneObject::Find("StandHat")), GameHats()[1].HatUnlockSprite);
    EXPECT_TRUE(f.am().changedClothes);
    EXPECT_EQ(f.moves().CurrentState(), "Celebrate") << "a jump for joy in the new clothes";

    // The game closed in the middle: the choice is in the store, and a new visit starts on it.
    f.h.world().NotifyQuit();
    // The suit is stored under two keys, the outfit worn and the place on the stand, while the hat
    // is stored by its name.
    EXPECT_EQ(f.h.prefs().GetInt("ClothingID", -1), 2);
    EXPECT_EQ(f.h.prefs().GetInt("curSuit", -1), 2);
    EXPECT_EQ(f.h.prefs().GetString("ClothingName", ""), "hat_helmet");
    // Without this wipe the new visit could pass on values left in memory, whatever LoadAll had
    // read.
    f.gm().curClothingTorsoID = f.gm().curSuitForCustomisation = 0;
    f.gm().hatSkinName.clear();
    f.gm().LoadAll();
    f.Open();
    EXPECT_EQ(f.stand().curSuit, 2);
    EXPECT_EQ(f.stand().curHat, 1);
    EXPECT_EQ(f.Worn("Torso"), detective.TorsoSprite->name);
}

// Left alone four seconds after its last change, the stand shakes, once, until the next change.
TEST(ClothesStand, ThreeQuickChangesShakeTheStandOnceFourSecondsAfterTheLast) {
    // At rank 10 all nine suits are open, so each press is a real change and starts the wait
    // again.
    DressUpFixture f(10);
    f.Open();
    Animator& shake = *f.stand().Shake;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.Press("NextSuit"));
        f.h.Advance(1);
    }
    int shakes = 0;
    std::string last = shake.CurrentState();
    // The loop above ended one second after the last press, so the count starts at 1 and not at 0.
    float waited = 1;
    // Going on to 10 seconds leaves about six after the expected shake, so that a repeat within
    // them would be counted.
    while (waited < 10) {
        f.h.Step();
        waited += 1.0f / 60;
        // A shake is counted when the state changes into Shake, not on each frame spent in it,
        // which is why last is updated every frame. The tolerance of 0.05 seconds is three frames
        // at 60 a second.
        if (shake.CurrentState() != last && shake.IsInState("Shake")) {
            ++shakes;
            EXPECT_NEAR(waited, 4, 0.05f) << "four seconds after the last change";
        }
        last = shake.CurrentState();
    }
    EXPECT_EQ(shakes, 1);
    ASSERT_TRUE(f.Press("NextHat"));
    EXPECT_TRUE(shake.IsInState("New State")) << "a change stops the shaking";
}

TEST(ClothesStand, TheRateMePromptOpensOneSecondAfterTheFirstChangeOnceUnlessRated) {
    struct Case {
        bool rated;
        bool opens;
    };
    for (auto c : {Case{false, true}, Case{true, false}}) {
        DressUpFixture f(4);
        f.gm().hasRated = c.rated;
        f.Open();
        ASSERT_TRUE(f.Press("NextSuit"));
        ASSERT_TRUE(f.Press("NextHat"));
        // These 0.8 seconds and the 0.3 that follow, with the frames the two presses take, put the
        // checks on either side of the one-second mark.
        f.h.Advance(0.8f);
        EXPECT_FALSE(f.Shown("RateUs")) << "not before a second has passed";
        f.h.Advance(0.3f);
        EXPECT_EQ(f.Shown("RateUs"), c.opens) << c.rated;
        // The flag follows the prompt really opening: a player who has already rated leaves it
        // unset.
        EXPECT_EQ(f.gm().shownRateMe_Customise, c.opens);
        if (!c.opens) continue;
        ASSERT_TRUE(f.Press("RateClose"));
        ASSERT_TRUE(f.Press("PreviousSuit"));
        // Two seconds is twice the delay, so a second prompt would have opened by now.
        f.h.Advance(2);
        EXPECT_FALSE(f.Shown("RateUs")) << "once";
    }
}

TEST(ClothesStand, TouchingTheOfficerPokesItAndItSaysHeyEachTime) {
    DressUpFixture f(4);
    f.Open();
    f.h.Advance(1);
    // The second touch comes half a second after the first. A playback time under 0.1 shows that
    // the movement started over, and the running count shows that this touch spoke as well.
    for (int touch = 1; touch <= 2; ++touch) {
        ASSERT_TRUE(f.h.Tap("Character"));
        EXPECT_EQ(f.moves().CurrentState(), "Poke") << touch;
        EXPECT_LT(f.moves().NormalizedTime(), 0.1f) << "from its start";
        f.h.Advance(0.5f);
        EXPECT_EQ(SoundLog::CountOn("EffectsAudio", "Hey"), touch);
    }
    f.h.Advance(1);
    EXPECT_EQ(f.moves().CurrentState(), "Idle") << "back to standing";
}
