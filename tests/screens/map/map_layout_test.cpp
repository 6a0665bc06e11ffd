// What the map unlocks and shows when it opens, by rank, and the dress-up tutorial.
#include <gtest/gtest.h>

#include "core/achievements_manager.h"
#include "tests/screens/map/map_fixture.h"

namespace {
// Opens the map at chosen ranks and checks which icons unlock, which outlines and buttons show,
// and what is spoken. Progress and flags go into the game manager before Open(), because the map
// sets itself up from them as the scene starts. Changes made while it is open need a step or an
// advance before they are checked, so that its updates can run. The white test is an exact match
// and the probes start at 0.5 grey, so white means the map has written the tint.
bool White(SceneObject& o) { return MapFixture::TintOf(o) == Color{1, 1, 1, 1}; }
}  // namespace

TEST(MapLayout, FreshGameUnlocksOnlyTheFirstMinigame) {
    MapFixture f;
    ScopedLogCapture log;
    f.Open();
    EXPECT_TRUE(log->Contains("Minigame Selection"));
    EXPECT_TRUE(f.h.analytics().HasScreen("Minigame_Selection"));
    EXPECT_TRUE(f.am().At(25)->Complete);

    EXPECT_FALSE(f.level(1).isLocked);
    EXPECT_TRUE(f.touchable(1));
    EXPECT_FALSE(f.lock(1).activeSelf());
    EXPECT_TRUE(White(f.level(1).sceneObject()));
    EXPECT_TRUE(f.outline(1).activeSelf());
    for (int slot = 2; slot <= 11; ++slot) {
        EXPECT_TRUE(f.level(slot).isLocked) << slot;
        EXPECT_FALSE(f.touchable(slot)) << slot;
        EXPECT_TRUE(f.lock(slot).activeSelf()) << slot;
        EXPECT_FALSE(White(f.level(slot).sceneObject())) << slot;
        EXPECT_FALSE(f.outline(slot).activeSelf()) << slot;
    }
    EXPECT_FALSE(SceneObject::Find("DressUpEntry")->GetComponent<CircleCollider2D>()->enabled());
    EXPECT_TRUE(MapFixture::Shown("DressUpEntryLock")) << "shut, and it looks it";
    EXPECT_FALSE(MapFixture::Shown("AchievementsButton"));
    EXPECT_TRUE(MapFixture::Shown("CarWashPrompt"));

    // The invitation to tap is spoken half a second in.
    f.h.Advance(0.4f);
    // Open() has already run one step, so the clock stands just past 0.4 s here and just past 0.6
    // s at the next count. The two checks bracket the half second.
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "map_tap_on_screen"), 0);
    f.h.Advance(0.2f);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "map_tap_on_screen"), 1);
    EXPECT_TRUE(f.gm().playerHasControl);
}

TEST(MapLayout, RankFourUnlocksFourMinigamesAndOutlinesTheNewest) {
    MapFixture f;
    f.SetRank(4);  // "Detective"
    f.gm().hasPlayedCarWash = true;
    f.Open();
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_FALSE(f.level(slot).isLocked) << slot;
        EXPECT_TRUE(f.touchable(slot)) << slot;
        EXPECT_FALSE(f.lock(slot).activeSelf()) << slot;
        EXPECT_TRUE(White(f.level(slot).sceneObject())) << slot;
    }
    EXPECT_TRUE(f.level(5).isLocked);
    EXPECT_TRUE(f.lock(5).activeSelf());
    // Slot 4 is the newest at rank 4, so it alone of these two is outlined, although slot 1 is
    // unlocked as well.
    EXPECT_TRUE(f.outline(4).activeSelf());
    EXPECT_FALSE(f.outline(1).activeSelf());
    EXPECT_TRUE(SceneObject::Find("DressUpEntry")->GetComponent<CircleCollider2D>()->enabled());
    EXPECT_FALSE(MapFixture::Shown("DressUpEntryLock"));
    EXPECT_TRUE(MapFixture::Shown("AchievementsButton"));
    EXPECT_FALSE(MapFixture::Shown("CarWashPrompt"));
    // The new-minigame markers stay until level 1 is done.
    f.h.Step();
    EXPECT_TRUE(f.outline(4).transform.GetChild(2).sceneObject().activeSelf());
}

TEST(MapLayout, SergeantsFirstVisitTeachesTheDressUp) {
    MapFixture f;
    f.SetRank(3);
    // The fixture's constructor clears this flag, so the tutorial has to be switched on again, and
    // before Open().
    f.gm().firstTimeMinigameScreen = true;
    f.Open();
    SceneObject* dress = SceneObject::Find("DressUpEntry");
    EXPECT_FALSE(MapFixture::Shown("UpArrow"));
    EXPECT_FALSE(MapFixture::Shown("DownArrow"));
    for (int slot = 1; slot <= 11; ++slot) {
        EXPECT_FALSE(f.outline(slot).activeSelf()) << slot;
        // Rank 3 would normally leave the first slots open; the tutorial overrides the rank and
        // shuts them too.
        EXPECT_TRUE(f.level(slot).isLocked) << slot;
    }
    EXPECT_FALSE(Widgets::Interactable(ReferenceManager::Main()->AchievementsButton.get()));
    // 150/255 is about 0.588, not the probe's starting 0.5, so this holds only once the map has
    // dimmed the icon.
    EXPECT_EQ(MapFixture::TintOf(*SceneObject::Find("CarWashIcon")), (Color{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1}));
    EXPECT_TRUE(MapFixture::Shown("CarWashLock"));
    EXPECT_FALSE(SceneObject::Find("CarWashIcon")->GetComponent<CircleCollider2D>()->enabled());
    EXPECT_TRUE(MapFixture::Shown("DressUpTutorial"));
    EXPECT_EQ(SoundLog::CountOn("DressUpTutorial", "map_tutorial_1"), 1);
    EXPECT_FALSE(dress->GetComponent<CircleCollider2D>()->enabled());

    // The checks at about 2.9 s and 3.1 s bracket the three seconds between the two spoken lines.
    // The entry, shut at the start, can be touched by the time the second line plays.
    f.h.Advance(2.9f);
    EXPECT_EQ(SoundLog::CountOn("DressUpTutorial", "map_tutorial_2"), 0);
    f.h.Advance(0.2f);
    EXPECT_EQ(SoundLog::CountOn("DressUpTutorial", "map_tutorial_2"), 1);
    EXPECT_TRUE(dress->GetComponent<CircleCollider2D>()->enabled());
    // About 4.1 s have passed, far beyond the half second after which a normal opening speaks the
    // invitation, so the tutorial has replaced it.
    f.h.Advance(1);
    EXPECT_EQ(MapFixture::Heard("map_tap_on_screen"), 0);

    // The tap on the entry ends the tutorial for good (the dress-up scene is not in this test).
    ScopedLogCapture log;
    EXPECT_TRUE(f.h.Tap("DressUpEntry"));
    EXPECT_FALSE(f.gm().firstTimeMinigameScreen);
}

TEST(MapLayout, DifficultyBubbleShowsOnceAndHandsTheAlertBack) {
    MapFixture f;
    f.SetRank(2);
    f.gm().ShowDifficultyBubble = true;
    f.Open();
    EXPECT_TRUE(MapFixture::Shown("DifficultySpeechBubble"));
    EXPECT_TRUE(MapFixture::Shown("AchievementMask"));
    // Opening the map uses the request up, so the next visit does not repeat it.
    EXPECT_FALSE(f.gm().ShowDifficultyBubble);
    EXPECT_TRUE(f.gm().canSetAchievementAlert);
    // The newest outline waits while the mask is up.
    EXPECT_FALSE(f.outline(2).activeSelf());

    // Going down hides the bubble; coming back up brings it back a second later.
    f.map().MoveToBottomMap();
    EXPECT_FALSE(MapFixture::Shown("DifficultySpeechBubble"));
    // Marks a bubble that was hidden on the way down and is still owed; it is cleared once the
    // bubble is back.
    EXPECT_TRUE(f.map().showEffect);
    f.map().MoveToTopMap();
    f.h.Advance(0.9f);
    EXPECT_FALSE(MapFixture::Shown("DifficultySpeechBubble"));
    f.h.Advance(0.2f);
    EXPECT_TRUE(MapFixture::Shown("DifficultySpeechBubble"));
    EXPECT_FALSE(f.map().showEffect);
}

TEST(MapLayout, OutlineMarkersGoOnceLevelOneIsDoneAndSlotSevenLosesItsOutline) {
    MapFixture f;
    f.SetRank(7);  // slot 7 is the newest
    // curMax is the highest level unlocked, so 2 means level 1 is done. Slot 3 starts that way,
    // while slot 7 gets there with the map already open.
    f.gm().Slot(3).curMax = 2;
    f.Open();
    EXPECT_TRUE(f.outline(7).activeSelf());
    f.gm().Slot(7).curMax = 2;
    f.h.Step();
    EXPECT_FALSE(f.outline(7).activeSelf());
    // Slot 3 loses only its markers, children 1 and 2, where slot 7 lost the whole outline. Slot 4
    // has not finished level 1 and keeps its marker.
    EXPECT_FALSE(f.outline(3).transform.GetChild(1).sceneObject().activeSelf());
    EXPECT_FALSE(f.outline(3).transform.GetChild(2).sceneObject().activeSelf());
    EXPECT_TRUE(f.outline(4).transform.GetChild(2).sceneObject().activeSelf());
}

TEST(MapLayout, LowerMapTurnsTheUpperHalfsTouchAreasOffAndTheUpperOneTurnsThemAllOn) {
    MapFixture f;
    f.SetRank(2);
    f.Open();
    f.h.Advance(1);
    ASSERT_TRUE(f.h.Tap("DownArrow"));
    EXPECT_TRUE(f.am().CloudyTownFound);
    EXPECT_FALSE(f.outline(2).activeSelf());
    // Only the minigames drawn down there can be touched: slots 9 to 11.
    for (int slot = 1; slot <= 11; ++slot) EXPECT_EQ(f.touchable(slot), slot >= 9) << slot;
    EXPECT_FALSE(SceneObject::Find("DressUpEntry")->GetComponent<CircleCollider2D>()->enabled());
    f.h.Advance(0.3f);
    EXPECT_EQ(SoundLog::CountOn("DialogueAudio", "map_found_bottom"), 1);
    f.h.Advance(1);
    // The slide is over after 1.3 s, and the town rests at the shift the map itself holds, so the
    // test does not repeat the distance.
    EXPECT_NEAR(SceneObject::Find("Town")->transform.localPosition.y, f.map().lowerMapShift, 1e-3);

    ASSERT_TRUE(f.h.Tap("UpArrow"));
    f.h.Advance(1);
    EXPECT_NEAR(SceneObject::Find("Town")->transform.localPosition.y, 0, 1e-3);
    EXPECT_TRUE(f.outline(2).activeSelf());
    // Locked minigames can be touched again; their popup shows what unlocks them.
    for (int slot = 1; slot <= 11; ++slot) EXPECT_TRUE(f.touchable(slot)) << slot;
    ASSERT_TRUE(f.OpenPopup(5));
    EXPECT_TRUE(MapFixture::Shown("Locked"));
    EXPECT_FALSE(MapFixture::Shown("Unlocked"));
    EXPECT_FALSE(MapFixture::Shown("PlayBttn"));
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("UnlockRankName")), "Lieutenant");
    // SetRank(2) leaves the stars exactly at the start of rank 2, so 110 is Lieutenant's threshold
    // less that of rank 2. Changing either threshold in the rank table changes this text.
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("StarsToUnlock")), "YOU NEED 110 MORE STARS \n TO UNLOCK THIS MINIGAME");
    f.h.Advance(8);  // after the minigame's name
    EXPECT_EQ(MapFixture::Heard("Locked"), 1);
}

TEST(MapLayout, NoProgressSingletonLogsAndLeavesTheMapLocked) {
    MapFixture f;
    Destroy(f.gm().sceneObject());
    // The step lets the destruction take effect before the map is loaded.
    f.h.Step();
    // With the template emptied, loading the map cannot bring a new game manager in, so f.gm()
    // must not be used after this.
    SceneKit::gameManagerTemplate = {};
    ScopedLogCapture log;
    f.Open();
    EXPECT_TRUE(log->Contains("no progress", LogLevel::Error));
    EXPECT_TRUE(f.level(1).isLocked);
}

TEST(MapLayout, TheTopRankOpensTheMinigamesBeyondTheLastRank) {
    {
        // The inner scope ends this fixture before the next one boots, since both work through the
        // same singletons.
        MapFixture f;
        f.SetRank(9);
        f.Open();
        EXPECT_TRUE(f.level(10).isLocked);
        EXPECT_TRUE(f.level(11).isLocked);
        // There are eleven slots but ten ranks, so slot 11 has no rank of its own and waits for
        // the last one.
        EXPECT_EQ(f.level(11).RankToUnlock->RankName, "Commissioner");
    }
    MapFixture top;
    top.SetRank(10);
    top.Open();
    for (int slot = 1; slot <= 11; ++slot) EXPECT_FALSE(top.level(slot).isLocked) << slot;
    // Slots 10 and 11 open together at the top rank; the outline is expected on slot 10.
    EXPECT_TRUE(top.outline(10).activeSelf());
}
