// Colour lanes from the map: the tutorial, then every difficulty won by drawing each front car's
// road to the road of the colour its picture shows, a wrong drop first each time; then a run
// left to run out, with retry and exit.
#include <cstdio>

#include "core/widgets.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/colour_lanes/level_manager_match_colour.h"
#include "minigames/colour_lanes/match_colour_car.h"
#include "minigames/colour_lanes/match_colour_lane.h"
#include "minigames/colour_lanes/match_colour_road.h"
#include "tests/e2e/activity_run.h"

namespace {
LevelManager_MatchColour& Lanes() { return *SceneObject::Find("Level")->GetComponent<LevelManager_MatchColour>(); }

Vector2 Where(const SceneObject& o) {
    Vector3 p = o.transform.Position();
    return {p.x, p.y};
}

// The colour a car shows: the picture it wears.
int ShownColour(const MatchColour_Car& car) {
    // Goes by the sprite on screen, as a child would, rather than by a colour field of the car.
    // The answer is -1 when the sprite matches none of the colours.
    SpritePtr shown = car.GetComponent<SpriteRenderer>()->sprite;
    for (int c = 0; c < kColourCount; ++c)
        if (car.SpriteFor(c) == shown) return c;
    return -1;
}

// A snap point along the road of a colour, found among the roads on screen.
Vector2 RoadPoint(int colour) {
    for (auto& lane : Lanes().Lanes)
        for (auto* road : lane->GetComponentsInChildren<MatchColour_Road>())
            if (road->roadColour == colour) return Where(road->sceneObject()) + Vector2{1.8f, 0};
    // Records the failure without stopping, so the caller still gets a point, the origin, and the
    // run goes on to its own checks.
    ADD_FAILURE() << "no road of colour " << colour;
    return {};
}

// Only the first car of a queue can be sent, and only while its collider is enabled. Null means
// none can be touched at this moment, not that the cars are finished.
MatchColour_Car* TouchableFront() {
    for (auto& lane : Lanes().Lanes) {
        auto& queue = lane->GetComponent<MatchColour_Lane>()->LaneQueue;
        if (queue.empty() || !queue.front()) continue;
        auto* car = queue.front()->GetComponent<MatchColour_Car>();
        if (car->GetComponent<Collider2D>()->enabled()) return car;
    }
    return nullptr;
}

void DrawRoad(PlayThrough& p, MatchColour_Car& car, Vector2 to, const char* shot = nullptr) {
    p.h.PressWorld(Where(car.sceneObject()));
    p.h.DragToWorld(to, 0.25f);
    p.h.Step();
    // Taken while the finger is still down, so the drawn road is in the picture.
    if (shot) p.Shot(shot);
    p.h.ReleaseWorld(to);
}

// A wrong road first, which costs nothing, then every car to its own road. Answers the cars sent.
int WinLanes(PlayThrough& p, bool shots) {
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value; the null check below does the stopping.
    EXPECT_TRUE(p.h.RunUntil([] { return TouchableFront() != nullptr; }, 5));
    MatchColour_Car* first = TouchableFront();
    if (!first) return 0;
    const int colour = ShownColour(*first);
    EXPECT_GE(colour, 0);
    // The next colour round is a wrong one: with 4 colours, 3 would wrap to 0.
    DrawRoad(p, *first, RoadPoint((colour + 1) % kColourCount), shots ? "lanes-wrong-road" : nullptr);
    p.h.Step();
    EXPECT_FALSE(first->isMoving) << "a wrong road sent the car";
    // The car stays where it is, but the mistake is remembered in noWrongSelections.
    EXPECT_FALSE(Lanes().noWrongSelections);
    int sent = 0;
    // The condition does the playing: each call sends at most one car, then reports whether any
    // are left. When no front car is touchable it just lets time pass, up to the limit of 60.
    p.h.RunUntil(
        [&] {
            if (Lanes().Cars.empty()) return true;
            if (MatchColour_Car* car = TouchableFront()) {
                DrawRoad(p, *car, RoadPoint(ShownColour(*car)), shots && sent == 1 ? "lanes-drawing-a-road" : nullptr);
                // Counts roads drawn, not cars arrived. The caller expects it to equal the number
                // of cars, so a car that needed a second try would show up as a mismatch.
                ++sent;
            }
            return Lanes().Cars.empty();
        },
        60);
    return sent;
}
}  // namespace

TEST(PlayThroughColourLanes, TutorialThenEveryDifficultyWonThenATimeOut) {
    PlayThrough p("colour-lanes");
    // Rank 5 counts from 1, so it is Ranks[4] with Ranks[5] as the next; the list must hold at
    // least six.
    ActivityRun::MapAtRank(p, 5);
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    p.PlayFromMap(ActivityId::ColourLanes, 1, "lanes-popup");
    if (HasFatalFailure()) return;
    p.PastTheTutorial(ActivityId::ColourLanes, "lanes-tutorial", 20);
    if (HasFatalFailure()) return;

    struct Round {
        int difficulty, cars;
    };
    // The cars double with each difficulty: 6, 12, 24.
    for (Round r : {Round{1, 6}, Round{2, 12}, Round{3, 24}}) {
        SCOPED_TRACE("difficulty " + std::to_string(r.difficulty));
        if (r.difficulty > 1) p.PlayFromMap(ActivityId::ColourLanes, r.difficulty, "lanes-popup-" + std::to_string(r.difficulty));
        if (HasFatalFailure()) return;
        const int stars = gm.currentStars;
        p.h.Advance(1);
        p.Shot("lanes-" + std::to_string(r.difficulty));
        EXPECT_EQ(Lanes().OverallCars, r.cars);
        const int sent = WinLanes(p, r.difficulty == 1);
        EXPECT_EQ(sent, r.cars);
        // The last car may have left the list before the level is marked completed, so this waits
        // for it.
        ASSERT_TRUE(p.h.RunUntil([] { return Lanes().completed; }, 5)) << "not won after " << sent << " cars";
        EXPECT_EQ(Widgets::GetText(Lanes().CarCount.get()), std::to_string(r.cars) + "/" + std::to_string(r.cars));
        p.ContinueFromWellDone();
        if (HasFatalFailure()) return;
        EXPECT_EQ(gm.currentStars, stars + r.difficulty);
        // Not capped at the hardest level: after difficulty 3 it reads 4.
        EXPECT_EQ(gm.Lvl4_curMaxDifficulty, r.difficulty + 1);
        EXPECT_TRUE(gm.AchievementSpecifics.Minigame4);
        std::printf("colour lanes %d: %d cars, stars %d -> %d\n", r.difficulty, sent, stars, gm.currentStars);
    }
    // One win at each difficulty, so each counter stands at exactly 1.
    EXPECT_EQ(gm.currentEasyWins, 1);
    EXPECT_EQ(gm.currentMediumWins, 1);
    EXPECT_EQ(gm.currentHardWins, 1);
    p.Shot("map-after-lanes");

    p.PlayFromMap(ActivityId::ColourLanes, 1, "lanes-popup-again");
    if (HasFatalFailure()) return;
    p.TimeOutRetryAndExit(ActivityId::ColourLanes);
    std::printf("screenshots in %s\n", p.shots.string().c_str());
}
