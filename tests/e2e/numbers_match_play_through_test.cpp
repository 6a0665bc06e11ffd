// Numbers match from the map: the tutorial, then both difficulties won by dragging each car onto
// the bay its number (or at the second level its sum) names, a wrong bay first each time; then a
// run left to run out, with retry and exit.
#include <cstdio>

#include "engine/render/sprite_renderer.h"
#include "minigames/numbers_match/level_manager_numbers_match.h"
#include "minigames/numbers_match/match_car.h"
#include "minigames/numbers_match/numbers_match_scene.h"
#include "tests/e2e/activity_run.h"

namespace {
LevelManager_NumbersMatch& Numbers() { return *SceneObject::Find("Level")->GetComponent<LevelManager_NumbersMatch>(); }

Vector2 Where(const SceneObject& o) {
    Vector3 p = o.transform.Position();
    return {p.x, p.y};
}

// The number a car shows: its number picture is the level's picture for it.
int ShownNumber(const MatchCar& car) {
    SpritePtr shown = car.transform().Find("Number")->sceneObject().GetComponent<SpriteRenderer>()->sprite;
    const auto& pictures = Numbers().numbers;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] == shown) return static_cast<int>(i) + 1;
    return 0;
}

void DragCar(PlayThrough& p, SceneObject& car, Vector2 to, const char* shot = nullptr) {
    p.h.PressWorld(Where(car));
    p.h.DragToWorld(to, 0.3f);
    p.h.Step(2);
    if (shot) p.Shot(shot);
    p.h.ReleaseWorld(to);
}

// A wrong bay first, which costs nothing, then every car to the bay of its number.
int WinNumbers(PlayThrough& p, bool shots) {
    auto& cars = Numbers().ObjectiveCars;
    EXPECT_FALSE(cars.empty());
    if (cars.empty()) return 0;
    SceneObject& first = *cars.front();
    const int number = ShownNumber(*first.GetComponent<MatchCar>());
    EXPECT_GT(number, 0);
    DragCar(p, first, Where(*Numbers().Areas[static_cast<size_t>(number % 5)]), shots ? "numbers-wrong-bay" : nullptr);
    p.h.Step();
    EXPECT_TRUE(first.GetComponent<MatchCar>()->canBeMoved) << "a wrong bay took the car";
    int parked = 0;
    for (int guard = 0; guard < 20 && !cars.empty(); ++guard) {
        SceneObject& car = *cars.front();
        const int n = ShownNumber(*car.GetComponent<MatchCar>());
        DragCar(p, car, Where(*Numbers().Areas[static_cast<size_t>(n - 1)]), shots && parked == 1 ? "numbers-parking" : nullptr);
        ++parked;
        p.h.Step();
    }
    return parked;
}
}  // namespace

TEST(PlayThroughNumbersMatch, TutorialThenBothDifficultiesWonThenATimeOut) {
    PlayThrough p("numbers-match");
    ActivityRun::MapAtRank(p, 5);
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    p.PlayFromMap(ActivityId::NumbersMatch, 1, "numbers-popup");
    if (HasFatalFailure()) return;
    p.PastTheTutorial(ActivityId::NumbersMatch, "numbers-tutorial", 15);
    if (HasFatalFailure()) return;

    for (int difficulty : {1, 2}) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        if (difficulty > 1) p.PlayFromMap(ActivityId::NumbersMatch, difficulty, "numbers-popup-2");
        if (HasFatalFailure()) return;
        const int stars = gm.currentStars;
        p.h.Advance(difficulty == 2 ? 3.5f : 1);
        p.Shot("numbers-" + std::to_string(difficulty));
        EXPECT_EQ(PlayThrough::Shown(Numbers().Numbers), difficulty == 1);
        const int parked = WinNumbers(p, difficulty == 1);
        EXPECT_EQ(parked, NumbersMatchScene::kCars);
        ASSERT_TRUE(p.h.RunUntil([] { return Numbers().completed; }, 10)) << "not won after " << parked << " cars";
        p.ContinueFromWellDone();
        if (HasFatalFailure()) return;
        EXPECT_EQ(gm.currentStars, stars + difficulty);
        EXPECT_EQ(gm.Lvl5_curMaxDifficulty, 2);
        EXPECT_TRUE(gm.AchievementSpecifics.Minigame5);
        std::printf("numbers match %d: stars %d -> %d\n", difficulty, stars, gm.currentStars);
    }
    EXPECT_EQ(gm.currentEasyWins, 1);
    EXPECT_EQ(gm.currentMediumWins, 1);
    p.Shot("map-after-numbers");

    // Home in the middle of a run: back to the map with nothing lost.
    p.PlayFromMap(ActivityId::NumbersMatch, 1, "numbers-popup-home");
    if (HasFatalFailure()) return;
    const int stars = gm.currentStars;
    p.h.Advance(1);
    DragCar(p, *Numbers().ObjectiveCars.front(), {0, 0});
    ASSERT_TRUE(p.h.Tap("HomeButton"));
    ASSERT_TRUE(p.WaitForScene(SceneNames::kMap, 15)) << PlayThrough::Scene();
    p.h.Advance(1);
    EXPECT_EQ(gm.currentStars, stars);
    EXPECT_EQ(gm.Lvl5_curMaxDifficulty, 2);
    EXPECT_FALSE(gm.Lvl5_tutorialMode);

    p.PlayFromMap(ActivityId::NumbersMatch, 2, "numbers-popup-again");
    if (HasFatalFailure()) return;
    p.TimeOutRetryAndExit(ActivityId::NumbersMatch);
    std::printf("screenshots in %s\n", p.shots.string().c_str());
}
