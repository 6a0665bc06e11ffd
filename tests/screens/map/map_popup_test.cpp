// The minigame popup: rows and preselected stars by slot, the star taps, play, unlimited play,
// closing, and minigames this build does not have.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "core/scene_names.h"
#include "core/widgets.h"
#include "tests/screens/map/map_fixture.h"

namespace {
// Drives the minigame popup from the icon tap to the scene change. A tap on an icon fills the
// popup from that slot's level, curMax decides which stars are open and preselected, and a star
// tap rewrites the slot's difficulty. Play then goes through the Loading scene, or opens a card
// when the minigame's scene is not registered. Rank and flags are set before Open(), while curMax
// may change between openings because the popup reads it each time it is filled.
constexpr Color kWhite{1, 1, 1, 1};

// Ranks and the car wash flag are set in the constructor, ahead of Open(). A test that needs slots
// 10 and 11 calls SetRank(10) itself, also before Open(). With the car wash marked as played, its
// prompt stays off the map.
struct PopupFixture : MapFixture {
    PopupFixture() {
        SetRank(9);  // "Chief Constable": slots 1 to 9 unlocked, not the top rank
        gm().hasPlayedCarWash = true;
    }
    // Finds a row through one of its stars: 1 to 3 belong to the three-level row, 4 and 5 to the
    // two-level row, 6 to the single one. The row is the star's grandparent, so moving stars in
    // the hierarchy breaks this lookup. A count other than 3 or 2 falls through to star 6.
    bool RowShown(int levels) {
        return popup().Star(levels == 3 ? 1 : levels == 2 ? 4 : 6)->transform.Parent()->Parent()->sceneObject().activeSelf();
    }
    // Tells whether the star's object is active, which means its level is unlocked. Selected()
    // reads the image on it instead, so an open star that is not chosen is shown but not selected.
    bool StarShown(int star) { return popup().Star(star)->activeSelf(); }
};
}  // namespace

// The preselected level is curMax held to the row's length. Slot 5 has two levels, so curMax 3,
// meaning both are done, still gives difficulty 2 with stars 4 and 5 lit. Slot 1 with curMax 2
// lights stars 1 and 2 and leaves 3 locked.
TEST(MapPopup, PreselectsTheHighestUnlockedLevelForEachRow) {
    struct Case {
        int slot, curMax;
        int rowLevels;
        std::vector<int> selected, notSelected;
        int difficulty;
        std::vector<int> open, locked;
    };
    const Case cases[] = {
        {1, 1, 3, {1}, {2, 3}, 1, {1}, {2, 3}},
        {1, 2, 3, {1, 2}, {3}, 2, {1, 2}, {3}},
        {2, 3, 3, {1, 2, 3}, {}, 3, {1, 2, 3}, {}},
        {3, 4, 3, {1, 2, 3}, {}, 3, {1, 2, 3}, {}},  // every level done
        {5, 1, 2, {4}, {5}, 1, {4}, {5}},
        {5, 2, 2, {4, 5}, {}, 2, {4, 5}, {}},
        {5, 3, 2, {4, 5}, {}, 2, {4, 5}, {}},
        {9, 1, 1, {6}, {}, 1, {6}, {}},
        {9, 2, 1, {6}, {}, 1, {6}, {}},  // the only level done, still playable
    };
    PopupFixture f;
    f.Open();
    // The cases share one open map, so each must close its popup before the next icon can be
    // tapped.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " curMax " << c.curMax);
        f.gm().Slot(c.slot).curMax = c.curMax;
        // Zero is not a level, so the value expected below can only come from opening the popup.
        f.gm().Slot(c.slot).difficulty = 0;
        ASSERT_TRUE(f.OpenPopup(c.slot));
        EXPECT_TRUE(f.RowShown(c.rowLevels));
        for (int other : {1, 2, 3})
            if (other != c.rowLevels) { EXPECT_FALSE(f.RowShown(other)) << other; }
        for (int s : c.selected) EXPECT_TRUE(f.Selected(s)) << "star " << s;
        for (int s : c.notSelected) EXPECT_FALSE(f.Selected(s)) << "star " << s;
        EXPECT_EQ(f.gm().Slot(c.slot).difficulty, c.difficulty);
        for (int s : c.open) EXPECT_TRUE(f.StarShown(s)) << "star " << s;
        for (int s : c.locked) EXPECT_FALSE(f.StarShown(s)) << "star " << s;
        EXPECT_EQ(Widgets::GetText(SceneObject::Find("LevelNameText")), f.level(c.slot).LevelName);
        // The popup's LevelName holds the scene to load, not the title that the player reads.
        EXPECT_EQ(f.popup().LevelName, f.level(c.slot).SceneName);
        EXPECT_FALSE(Widgets::Interactable(ReferenceManager::Main()->AchievementsButton.get()));
        EXPECT_TRUE(Widgets::Interactable(SceneObject::Find("PlayBttn")));
        f.ClosePopup();
        EXPECT_FALSE(f.popup().sceneObject().activeSelf());
        // Closing must clear the stars of all three rows, or the next slot would open with an old
        // choice still lit.
        for (int s = 1; s <= 6; ++s) EXPECT_FALSE(f.Selected(s)) << "closed, star " << s;
        EXPECT_TRUE(Widgets::Interactable(ReferenceManager::Main()->AchievementsButton.get()));
    }
}

// The chase's levels open one after another like every other minigame's, and the star tapped
// is the level played.
TEST(MapPopup, TheChaseOffersTheLevelsItHasUnlockedAndPlaysTheOneChosen) {
    PopupFixture f;
    // Slot 11 opens only at the top rank, so the fixture's rank 9 is not enough.
    f.SetRank(10);
    f.gm().Slot(11).curMax = 2;
    f.Open();
    ASSERT_TRUE(f.OpenPopup(11));
    EXPECT_TRUE(f.RowShown(3));
    EXPECT_TRUE(f.Selected(2));
    EXPECT_EQ(f.gm().Lvl11_Difficulty, 2);
    EXPECT_FALSE(MapFixture::Shown("Diff3_Lock2"));
    EXPECT_TRUE(MapFixture::Shown("Diff3_Lock3"));
    ASSERT_TRUE(f.h.Tap("Star1"));
    EXPECT_EQ(f.gm().Lvl11_Difficulty, 1);
}

TEST(MapPopup, LockedLevelsAreMarkedRedWithTheirPadlock) {
    PopupFixture f;
    f.gm().Slot(2).curMax = 2;
    f.Open();
    ASSERT_TRUE(f.OpenPopup(2));
    EXPECT_EQ(Widgets::GetColor(SceneObject::Find("Diff3_Text1")), kWhite);
    EXPECT_EQ(Widgets::GetColor(SceneObject::Find("Diff3_Text2")), kWhite);
    // With curMax 2 the third level is the first locked one, so its text is tinted and its padlock
    // shown.
    EXPECT_NE(Widgets::GetColor(SceneObject::Find("Diff3_Text3")), kWhite);
    EXPECT_FALSE(MapFixture::Shown("Diff3_Lock2"));
    EXPECT_TRUE(MapFixture::Shown("Diff3_Lock3"));
    // A voice says which minigame it is, then that a harder level is waiting.
    f.h.Advance(8);
    EXPECT_EQ(MapFixture::Heard("activity_hidden_items"), 1);
    // The fixture gives LevelMenuOpens a single clip, so the line to listen for is known.
    EXPECT_EQ(MapFixture::Heard("MenuOpens"), 1);
}

TEST(MapPopup, TappingAStarChoosesThatLevel) {
    PopupFixture f;
    f.gm().Slot(4).curMax = 4;
    f.Open();
    ASSERT_TRUE(f.OpenPopup(4));
    // All three levels are done, so the difficulty starts at 3 and the 1 checked below must come
    // from the tap.
    ASSERT_EQ(f.gm().Lvl4_Difficulty, 3);
    // The tap on the map icon has already played a click, which would spoil the zero count at the
    // end.
    MapFixture::ClearSounds();
    ASSERT_TRUE(f.h.Tap("Star1"));
    EXPECT_TRUE(f.Selected(1));
    EXPECT_FALSE(f.Selected(2));
    EXPECT_FALSE(f.Selected(3));
    EXPECT_EQ(f.gm().Lvl4_Difficulty, 1);
    EXPECT_EQ(SoundLog::Count("blip"), 1);
    ASSERT_TRUE(f.h.Tap("Star2"));
    EXPECT_TRUE(f.Selected(2));
    EXPECT_EQ(f.gm().Lvl4_Difficulty, 2);
    // The popup is on top: the taps never reached the town underneath.
    EXPECT_EQ(SoundLog::Count("click"), 0);
}

TEST(MapPopup, PlayStaysDisabledUntilAStarIsChosen) {
    PopupFixture f;
    f.gm().Slot(2).curMax = 2;
    f.Open();
    ASSERT_TRUE(f.OpenPopup(2));
    SceneObject* play = SceneObject::Find("PlayBttn");
    ASSERT_TRUE(Widgets::Interactable(play));
    // Nothing chosen (as after a reset of the images): play cannot be pressed.
    for (int s = 1; s <= 6; ++s) Widgets::SetImageEnabled(f.popup().Star(s), false);
    // The button's state follows the star images as the popup updates, so the change needs a step
    // to reach it.
    f.h.Step();
    EXPECT_FALSE(Widgets::Interactable(play));
    EXPECT_FALSE(Widgets::Click(play));
    EXPECT_TRUE(f.gm().SceneToLoad.empty());
    ASSERT_TRUE(f.h.Tap("Star2"));
    EXPECT_TRUE(Widgets::Interactable(play));
}

TEST(MapPopup, PlayLoadsTheMinigameThroughTheLoadingScene) {
    PopupFixture f;
    f.Open();
    ASSERT_TRUE(f.OpenPopup(1));
    EXPECT_TRUE(MapFixture::Shown("PlayHint"));  // the first popup of this run
    EXPECT_TRUE(f.h.analytics().HasScreen("Level_Selected"));
    // Set on purpose: an ordinary Play must clear an unlimited choice left from before.
    f.gm().unlimitedMatchSweets = true;
    ASSERT_TRUE(f.h.Tap("PlayBttn"));
    ASSERT_TRUE(f.h.Tap("PlayBttn"));  // a second tap starts nothing more
    EXPECT_FALSE(f.gm().isFirstTimeMinigameOpened);
    EXPECT_FALSE(f.gm().unlimitedMatchSweets);
    EXPECT_EQ(SoundLog::CountOn("LevelPopup", "siren"), 1);
    EXPECT_EQ(SoundLog::CountOn("LevelPopup", "map_play"), 1);
    EXPECT_EQ(Clips::Current(ReferenceManager::Main()->SceneChangeStar.get()), "ChangeScene");
    // The start is not reported at the tap; the event is there once the Loading scene is active.
    EXPECT_EQ(f.h.analytics().Count("Level", "Started", "LevelName"), 0);
    ASSERT_TRUE(f.h.RunUntil([] { return SceneManager::ActiveSceneName() == "Loading"; }, 2));
    EXPECT_EQ(f.h.analytics().Count("Level", "Started", "LevelName"), 1);
    // SceneToLoad carries the minigame's name across, since the active scene at this point is only
    // Loading.
    EXPECT_EQ(f.gm().SceneToLoad, "Level 1 - Match 3");
}

// Until an activity is built, Play opens its coming-soon card over the popup; closing it leaves
// the child on the popup.
TEST(MapPopup, PlayOnAMinigameNotBuiltYetOpensItsComingSoonCard) {
    PopupFixture f;
    f.Open();
    // Slot 8 serves here because its scene is not registered. Once it is, this test needs another
    // slot.
    ASSERT_TRUE(f.OpenPopup(8));
    ASSERT_TRUE(f.h.Tap("PlayBttn"));
    // Two seconds is the time the tests allow for reaching Loading, so a scene change would have
    // shown by now.
    f.h.Advance(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), SceneNames::kMap);
    EXPECT_TRUE(MapFixture::Shown("ComingSoonCard"));
    EXPECT_EQ(Widgets::GetText(SceneObject::Find("ComingSoonTitle")), "Face Paint");
    EXPECT_TRUE(f.gm().SceneToLoad.empty());
    ASSERT_TRUE(f.h.Tap("ComingSoonClose"));
    EXPECT_FALSE(MapFixture::Shown("ComingSoonCard"));
    EXPECT_TRUE(f.popup().sceneObject().activeSelf());
    f.ClosePopup();
    EXPECT_TRUE(f.OpenPopup(2));
}

TEST(MapPopup, UnlimitedPlayOnlyForTheSweetsAtTheTopRank) {
    {
        // Rank 9 is one short of the top, so the sweets are open but the unlimited button is not
        // offered.
        PopupFixture f;
        f.Open();
        ASSERT_TRUE(f.OpenPopup(1));
        EXPECT_FALSE(MapFixture::Shown("PlayUnlimitedBttn"));
    }
    PopupFixture f;
    f.SetRank(10);
    f.Open();
    EXPECT_TRUE(MapFixture::Shown("NewModeBadge"));
    ASSERT_TRUE(f.OpenPopup(1));
    EXPECT_TRUE(MapFixture::Shown("PlayUnlimitedBttn"));
    EXPECT_FALSE(MapFixture::Shown("PlayHint"));  // not over the sweets at the top rank

    // Any other argument only plays the click.
    MapFixture::ClearSounds();
    f.popup().ChangeSceneUnlimited("Match Colours");
    f.h.Advance(1);
    EXPECT_EQ(SoundLog::CountOn("LevelPopup", "siren"), 1);
    EXPECT_FALSE(f.gm().unlimitedMatchSweets);
    EXPECT_EQ(f.h.analytics().CountEvents("UnlimitedLevel"), 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), SceneNames::kMap);

    ASSERT_TRUE(f.h.Tap("PlayUnlimitedBttn"));
    EXPECT_TRUE(f.gm().unlimitedMatchSweets);
    // Unlike ordinary play, the unlimited start is reported at the tap, before the scene changes.
    EXPECT_EQ(f.h.analytics().Count("UnlimitedLevel", "Started", "LevelName"), 1);
    ASSERT_TRUE(f.h.RunUntil([] { return SceneManager::ActiveSceneName() == "Loading"; }, 2));
    // Both modes load the same scene; the unlimitedMatchSweets flag is what tells them apart.
    EXPECT_EQ(f.gm().SceneToLoad, "Level 1 - Match 3");
}

TEST(MapPopup, IconTapsWaitForControlAndOneOpeningAtATime) {
    PopupFixture f;
    f.Open();
    ASSERT_TRUE(f.OpenPopup(2));
    EXPECT_FALSE(f.gm().playerHasControl);
    // Another icon cannot refill the open popup.
    f.level(3).StartRoutine(f.level(3).OpenWindow(0));
    f.h.Step();
    // The routine for slot 3 was started directly, past the touch check, and still left slot 2 in
    // the popup.
    EXPECT_EQ(f.popup().lvlID, 2);
    f.ClosePopup();
    // Control comes back by the step after closing, not necessarily within the click itself.
    f.h.Step();
    EXPECT_TRUE(f.gm().playerHasControl);
    MapFixture::ClearSounds();
    f.gm().playerHasControl = false;
    f.level(3).OnTouchDown();
    // The same wait OpenPopup() uses, so the popup would be open by now if the tap had been
    // accepted. The icon still clicks.
    f.h.Advance(0.3f);
    EXPECT_EQ(SoundLog::CountOn("MapIcon3", "click"), 1);
    EXPECT_FALSE(f.popup().sceneObject().activeSelf());
}

TEST(MapPopup, MutedEffectsSilenceThePopup) {
    PopupFixture f;
    // Muted before Open(), and the history is not cleared, so the zero counts cover the whole
    // visit.
    SoundManager::instance->muteSFX = true;
    f.Open();
    ASSERT_TRUE(f.OpenPopup(1));
    ASSERT_TRUE(f.h.Tap("Star1"));
    f.ClosePopup();
    f.h.Advance(1);
    EXPECT_EQ(SoundLog::Count("click"), 0);
    EXPECT_EQ(SoundLog::Count("blip"), 0);
    EXPECT_EQ(SoundLog::Count("pop"), 0);
}

TEST(MapPopup, TheRealGameOpensTheFirstMinigameFromAFreshMap) {
    Harness h;
    Log::SetConsole(false);
    // Runs on the real scene list and boot sequence instead of the fixture's registrations and
    // preset ranks.
    RegisterGameScenes();
    h.LoadScene(SceneNames::kBoot);
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 6));
    SceneManager::LoadScene(SceneNames::kMap);
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == SceneNames::kMap; }, 2));
    h.Advance(1);
    ASSERT_TRUE(h.Tap("MapIcon1"));
    h.Advance(0.5f);
    ASSERT_TRUE(h.Tap("PlayBttn"));
    // The outcome depends on the build: with the sweets registered the game leaves the map,
    // without them Play stays there.
    const bool haveSweets = SceneCatalogue::Has("Level 1 - Match 3");
    h.Advance(1);
    if (haveSweets) {
        EXPECT_EQ(GameManager::instance->SceneToLoad, "Level 1 - Match 3");
        EXPECT_NE(SceneManager::ActiveSceneName(), SceneNames::kMap);
    } else {
        EXPECT_EQ(SceneManager::ActiveSceneName(), SceneNames::kMap);
    }
}
