/*
 * Follows achievements from the game's counters and flags to completion, the alert on screen and
 * the saved marks. A test changes the progress, steps frames so that the manager evaluates its
 * rules, then reads the entries by position. Completion and alert are separate stages: an entry is
 * complete and reported to analytics at once, while its alert may wait in a queue.
 */
#include <gtest/gtest.h>

#include "core/achievement_alert.h"
#include "core/level_ui.h"
#include "core/widgets.h"
#include "tests/core/core_fixture.h"

namespace {
// Boot has to come first, since the alert object is made from the references of the scene's
// camera. The extra frame lets the new object settle before a test sets flags.
struct AlertFixture : CoreFixture {
    AchievementAlert* alert = nullptr;
    AlertFixture() {
        Boot();
        SceneObject& a = LevelUI::AchievementAlertObject(*refs);
        alert = a.GetComponent<AchievementAlert>();
        h.Step();
    }
    // The alert's first child is the object on which its clips play.
    SceneObject* Slider() { return &alert->transform().GetChild(0).sceneObject(); }
};
}  // namespace

TEST(Achievements, StarsCompletePosition8OnceWithItsProgressOnTheWay) {
    CoreFixture f;
    f.Boot();
    f.gm().currentStars = 50;
    f.h.Step();
    // Fifty stars are half of the 100 that complete position 8, and a tenth of the way for
    // position 9.
    EXPECT_FLOAT_EQ(f.am().At(8)->Progress, 0.5f);
    EXPECT_FLOAT_EQ(f.am().At(9)->Progress, 0.1f);
    EXPECT_FALSE(f.am().At(8)->Complete);
    f.gm().currentStars = 100;
    // Several frames pass with the condition still true, so the single event below shows that
    // completion is reported once and not in each frame.
    f.h.Step(3);
    EXPECT_TRUE(f.am().At(8)->Complete);
    EXPECT_EQ(f.h.analytics().Count("Achievement", "Complete", "Ach8"), 1);
    EXPECT_EQ(f.am().UnseenAchievements.size(), 1u);
    EXPECT_FLOAT_EQ(f.am().At(8)->Progress, 0.5f);  // a complete one keeps its last value
}

TEST(Achievements, RulesReadFlagsAndCounters) {
    CoreFixture f;
    f.Boot();
    auto& v = f.gm().AchievementSpecifics;
    f.gm().currentEasyWins = 5;
    v.MegaSweetsUsed = 5;
    v.DrivingTestCrashCount = 5;
    f.am().foundDogInTown = true;
    for (int k = 1; k <= 10; ++k) v.MinigameFlag(k) = true;
    f.h.Step(2);
    EXPECT_TRUE(f.am().match3_Mega5weet);
    for (int pos : {2, 4, 7, 17, 20}) EXPECT_TRUE(f.am().At(pos)->Complete) << pos;
    // These positions have had no condition met, so a rule reading the wrong counter or flag shows
    // up here.
    for (int pos : {0, 1, 3, 5, 8, 21, 22, 25}) EXPECT_FALSE(f.am().At(pos)->Complete) << pos;
}

TEST(Achievements, TwoInOneFrameAlertOneAfterTheOther) {
    AlertFixture f;
    f.am().foundDogInTown = true;
    f.am().CloudyTownFound = true;
    f.h.Step();
    EXPECT_TRUE(f.alert->playing);
    // The first alert has already left the queue to play; just the second is waiting.
    EXPECT_EQ(f.alert->AchievementQueue.size(), 1u);
    EXPECT_EQ(f.h.analytics().CountEvents("Achievement"), 2);
    EXPECT_EQ(Clips::Current(f.Slider()), "AchievementAlert");
    // Each alert: the clip (0.5 s) + 0.5 s, 2.5 s, then the removal clip (0.5 s).
    f.h.Advance(3.6f);
    EXPECT_EQ(Clips::Current(f.Slider()), "AchievementAlertRemove");
    f.h.Advance(0.5f);
    EXPECT_EQ(Clips::Current(f.Slider()), "AchievementAlert");  // the second slides in
    EXPECT_TRUE(f.alert->playing);
    f.h.Advance(3.5f);
    EXPECT_EQ(Clips::Current(f.Slider()), "AchievementAlertRemove");
    EXPECT_TRUE(f.alert->playing);
    f.h.Advance(0.5f);
    EXPECT_FALSE(f.alert->playing);
    EXPECT_TRUE(f.alert->AchievementQueue.empty());
}

TEST(Achievements, NothingCompletesWhileALevelScreenShows) {
    CoreFixture f;
    f.Boot();
    SceneObject& screen = SceneObject::Create("WellDoneScreen");
    f.refs->WellDoneScreen = screen;
    // The flag stays set while the screen blocks the rules, so the achievement is delayed, not
    // lost: it completes in the first frame after the screen is hidden.
    f.am().foundDogInTown = true;
    f.h.Step(3);
    EXPECT_FALSE(f.am().At(2)->Complete);
    screen.SetActive(false);
    f.h.Step();
    EXPECT_TRUE(f.am().At(2)->Complete);
}

TEST(Achievements, ScenesWithoutAnAlertCompleteSilently) {
    CoreFixture f;
    f.Boot();
    // The plain fixture has no alert object, so completion must work without one and still list
    // the entry as unseen.
    f.am().NoCrash = true;
    f.h.Step();
    EXPECT_TRUE(f.am().At(19)->Complete);
    EXPECT_EQ(f.am().UnseenAchievements.size(), 1u);
}

TEST(Achievements, MarksAreSavedAndLoadedByName) {
    CoreFixture f;
    f.Boot();
    f.am().At(3)->Complete = true;
    f.am().At(4)->Complete = true;
    f.am().At(4)->Claimed = true;
    f.gm().SaveAll();
    EXPECT_EQ(f.h.prefs().GetInt("Ach3AchievementComp"), 1);
    // A complete but unclaimed entry stores an explicit 0, whereas an incomplete one, like Ach5
    // below, writes no key.
    EXPECT_EQ(f.h.prefs().GetInt("Ach3AchievementClaim"), 0);
    EXPECT_EQ(f.h.prefs().GetInt("Ach4AchievementClaim"), 1);
    EXPECT_FALSE(f.h.prefs().HasKey("Ach5AchievementComp"));
    // Memory is made to differ from the store, so the values checked after loading can only come
    // from the store.
    f.am().At(3)->Complete = false;
    f.am().At(4)->Claimed = false;
    f.am().At(6)->Complete = true;  // not stored: stays as it is
    f.gm().LoadAll();
    EXPECT_TRUE(f.am().At(3)->Complete);
    EXPECT_TRUE(f.am().At(4)->Claimed);
    EXPECT_TRUE(f.am().At(6)->Complete);
}

TEST(Achievements, ClothingAlertAfterTheThirdRank) {
    CoreFixture f;
    f.Boot();
    SceneObject& alert = LevelUI::AchievementAlertObject(*f.refs, "ClothingAlert");
    f.gm().currentRank = f.rank(3);
    f.gm().ShowClothingAlert();
    EXPECT_FALSE(alert.activeSelf());
    f.gm().currentRank = f.rank(4);
    f.gm().ShowClothingAlert();
    EXPECT_TRUE(alert.activeSelf());
    EXPECT_TRUE(alert.GetComponent<AchievementAlert>()->playing);
    // One alert lasts 4.0 s in all, so it has finished by now.
    f.h.Advance(4.2f);
    EXPECT_FALSE(alert.GetComponent<AchievementAlert>()->playing);
}
