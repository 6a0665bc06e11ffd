#pragma once
// The rank a play-through plays an activity at. Opening an activity from the map, its tutorial
// and a run failed by time are PlayThrough's own steps.
#include "core/scene_names.h"
#include "tests/e2e/play_through.h"

namespace ActivityRun {
// At the main menu, before the map lays itself out: the top rank opens every minigame.
inline void TopRank(PlayThrough& p) {
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    GameManager& gm = PlayThrough::gm();
    ASSERT_FALSE(gm.Ranks.empty());
    gm.currentRank = gm.Ranks.back();
    gm.nextRank = nullptr;
    gm.currentStars = gm.currentRank->StarsToThisRank;
}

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
}  // namespace ActivityRun
