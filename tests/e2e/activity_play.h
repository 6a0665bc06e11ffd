#pragma once
// Steps every activity's play-through takes from the map: open a slot's popup, pick a
// difficulty and play; the final rank, so every icon is open.
#include <string>

#include "tests/e2e/play_through.h"

namespace ActivityPlay {
// At the main menu, before the map lays itself out: the top rank opens every minigame.
inline void TopRank(PlayThrough& p) {
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    GameManager& gm = PlayThrough::gm();
    ASSERT_FALSE(gm.Ranks.empty());
    gm.currentRank = gm.Ranks.back();
    gm.nextRank = nullptr;
    gm.currentStars = gm.currentRank->StarsToThisRank;
}
// The slot's icon, its popup and the star for this difficulty, then play, through the loading scene.
inline void Play(PlayThrough& p, int slot, int difficulty, const std::string& scene, const std::string& shotName) {
    ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::gm().playerHasControl; }, 10));
    ASSERT_TRUE(p.h.Tap("MapIcon" + std::to_string(slot)));
    p.h.Advance(0.5f);
    ASSERT_TRUE(PlayThrough::Shown(PlayThrough::refs()->LevelPopup)) << "the popup of slot " << slot << " did not open";
    // A slot with one difficulty has no stars to pick.
    if (SceneObject::Find("TouchArea" + std::to_string(difficulty))) { ASSERT_TRUE(p.h.Tap("TouchArea" + std::to_string(difficulty))); }
    p.h.Advance(0.3f);
    p.Shot(shotName);
    ASSERT_TRUE(p.h.Tap("PlayBttn"));
    ASSERT_TRUE(p.WaitForScene(scene, 15)) << PlayThrough::Scene();
    EXPECT_TRUE(p.Passed("Loading", scene)) << "play did not go through the loading scene";
}
// Waits for the try-again screen, retries once (and waits for it again, the clock cut short),
// then exits to the map.
inline void TimeOutRetryAndExit(PlayThrough& p, const std::string& scene, const std::function<void()>& cutClockShort) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        // Once the level has started its clock.
        p.h.Step(2);
        cutClockShort();
        ASSERT_TRUE(p.h.RunUntil([] { return PlayThrough::Shown(ReferenceManager::Main()->TryAgainScreen); }, 15))
            << PlayThrough::Scene() << " " << SceneObject::Find("Level")->GetComponent<LevelManager>()->currentTime << " "
            << SceneObject::Find("Level")->GetComponent<LevelManager>()->useTimer;
        p.h.Advance(0.5f);
        p.Shot(attempt == 1 ? "try-again" : "try-again-after-retry");
        if (attempt == 1) {
            ASSERT_TRUE(p.h.Tap("RetryButton"));
            ASSERT_TRUE(p.h.RunUntil(
                [] { return !PlayThrough::Shown(ReferenceManager::Main()->TryAgainScreen) && SceneObject::Find("Level"); }, 10));
            ASSERT_EQ(PlayThrough::Scene(), scene);
        }
    }
    ASSERT_TRUE(p.h.Tap("ExitButton"));
    ASSERT_TRUE(p.WaitForScene("MinigameSelection", 15)) << PlayThrough::Scene();
    p.h.Advance(1);
    p.Shot("map-after-exit");
}
}  // namespace ActivityPlay
