#pragma once
// Steps of a play-through that every activity shares: reaching the map at a rank that has opened
// the activity, opening it from its icon at a difficulty, leaving its tutorial by the shared
// popup, and failing a run by time with retry and exit. The activity's scene is the one its map
// entry opens (slot 1's board follows the settings).
#include <string>

#include "core/activities.h"
#include "core/level_manager.h"
#include "core/scene_names.h"
#include "tests/e2e/play_through.h"

namespace ActivityRun {
// The map as a child sees it who has reached this rank (1 for the first): the rank is given
// where the child stands, and the map is entered again so it opens what the rank opens.
inline void MapAtRank(PlayThrough& p, int rankId) {
    p.ToTheMap();
    if (::testing::Test::HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    ASSERT_GE(static_cast<int>(gm.Ranks.size()), rankId + 1);
    gm.currentRank = gm.Ranks[static_cast<size_t>(rankId - 1)];
    gm.nextRank = gm.Ranks[static_cast<size_t>(rankId)];
    gm.currentStars = gm.currentRank->StarsToThisRank;
    ASSERT_TRUE(p.h.LoadScene(SceneNames::kMap));
    p.h.Advance(1.5f);
    p.ClosePromotion();
}

// The activity's icon, its popup and the star of this difficulty, then play through the loading scene.
inline void Open(PlayThrough& p, ActivityId id, int difficulty, const std::string& shotName) {
    const Activity& a = Activities::Get(id);
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("MapIcon" + std::to_string(a.slot)));
    p.h.Advance(0.5f);
    ASSERT_TRUE(PlayThrough::Shown(PlayThrough::refs()->LevelPopup)) << "the popup of " << a.title << " did not open";
    // The popup's row of stars for three, two or one levels numbers its touch areas from 1, 4 or 6.
    const int firstStar = a.difficulties == 3 ? 1 : a.difficulties == 2 ? 4 : 6;
    ASSERT_TRUE(p.h.Tap("TouchArea" + std::to_string(firstStar + difficulty - 1)));
    p.h.Advance(0.3f);
    p.Shot(shotName);
    ASSERT_TRUE(p.h.Tap("PlayBttn"));
    const std::string scene = Activities::SceneToOpen(a);
    ASSERT_TRUE(p.WaitForScene(scene, 15)) << PlayThrough::Scene();
    EXPECT_TRUE(p.Passed(SceneNames::kLoading, scene)) << "play did not go through the loading scene";
    EXPECT_EQ(PlayThrough::gm().Slot(a.slot).difficulty, difficulty);
}

// The tutorial plays to its popup; "Let's play!" starts the level without it.
inline void PastTheTutorial(PlayThrough& p, ActivityId id, const std::string& shotName, float seconds) {
    const Activity& a = Activities::Get(id);
    ASSERT_TRUE(PlayThrough::gm().Slot(a.slot).tutorial) << "a first run plays the tutorial";
    p.h.Advance(3);
    p.Shot(shotName);
    ASSERT_TRUE(p.WaitFor("TutorialPlayButton", seconds));
    p.h.Advance(0.5f);
    p.Shot(shotName + "-popup");
    ASSERT_TRUE(p.h.Tap("TutorialPlayButton"));
    ASSERT_TRUE(p.h.RunUntil([] { return SceneObject::Find("TutorialPlayButton") == nullptr; }, 3));
    EXPECT_FALSE(PlayThrough::gm().Slot(a.slot).tutorial);
    EXPECT_EQ(PlayThrough::Scene(), Activities::SceneToOpen(a));
}

inline LevelManager& Level() { return *SceneObject::Find("Level")->GetComponent<LevelManager>(); }

// A run left to run out: the try-again screen, a retry with a fresh clock, then (the clock cut
// short) the try-again screen again and exit to the map. Nothing is won or lost by it.
inline void TimeOutRetryAndExit(PlayThrough& p, ActivityId id, float seconds) {
    const Activity& a = Activities::Get(id);
    GameManager& gm = PlayThrough::gm();
    const int stars = gm.currentStars, curMax = gm.Slot(a.slot).curMax;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::Shown(PlayThrough::refs()->TryAgainScreen); }, seconds));
        EXPECT_FALSE(Level().completed);
        p.h.Advance(0.5f);
        p.Shot(attempt == 1 ? "try-again" : "try-again-second");
        EXPECT_EQ(gm.currentStars, stars) << "a time-out gave stars";
        EXPECT_EQ(gm.Slot(a.slot).curMax, curMax);
        if (attempt == 2) break;
        ASSERT_TRUE(p.h.Tap("RetryButton"));
        ASSERT_TRUE(
            p.h.RunUntil([] { return !PlayThrough::Shown(PlayThrough::refs()->TryAgainScreen) && SceneObject::Find("Level"); }, 10));
        ASSERT_EQ(PlayThrough::Scene(), Activities::SceneToOpen(a));
        p.h.Advance(1);
        EXPECT_GT(Level().currentTime, Level().OverallTime - 5) << "the retry did not restart the clock";
        Level().currentTime = 1;
        seconds = 10;
    }
    ASSERT_TRUE(p.h.Tap("ExitButton"));
    ASSERT_TRUE(p.WaitForScene(SceneNames::kMap, 15)) << PlayThrough::Scene();
    p.h.Advance(1);
    EXPECT_EQ(gm.currentStars, stars);
    EXPECT_EQ(gm.Slot(a.slot).curMax, curMax);
}
}  // namespace ActivityRun
