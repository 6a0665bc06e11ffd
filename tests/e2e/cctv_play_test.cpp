// The CCTV from the map: the tutorial and its popup, then every difficulty won by tracing each
// digit's dots and tapping the missing dog on its camera, the unlocks after each; then a run
// left to time out.
#include "tests/e2e/activity_run.h"
#include "tests/minigames/cctv/cctv_touches.h"

TEST(PlayThroughCctv, TheTutorialThenEveryDifficultyThenATimeOut) {
    using namespace CctvTouches;
    PlayThrough p("cctv");
    // Has to come before ToTheMap: it waits for the main menu, and the map reads the rank when it
    // lays itself out.
    ActivityRun::TopRank(p);
    if (HasFatalFailure()) return;
    p.ToTheMap();
    if (HasFatalFailure()) return;
    GameManager& gm = PlayThrough::gm();
    EXPECT_TRUE(gm.Slot(6).tutorial);
    p.PlayFromMap(ActivityId::Cctv, 1, "cctv-popup");
    if (HasFatalFailure()) return;
    p.h.Advance(6);
    p.Shot("tutorial-tracing");
    ASSERT_TRUE(p.h.RunUntil([] { return SceneObject::Find("TutorialPlayButton") != nullptr; }, 30));
    p.Shot("tutorial-popup");
    ASSERT_TRUE(p.h.Tap("TutorialPlayButton"));
    // The popup's play button leads straight into the first difficulty, so the loop below opens
    // the activity from the map only from the second one on.
    ASSERT_TRUE(p.h.RunUntil([] { return SceneObject::Find("Level") && Current(); }, 10));
    EXPECT_FALSE(gm.Slot(6).tutorial);

    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        if (difficulty > 1) {
            p.PlayFromMap(ActivityId::Cctv, difficulty, "cctv-popup-" + std::to_string(difficulty));
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(p.h.RunUntil([] { return SceneObject::Find("Level") && Current(); }, 10));
        const int stars = gm.currentStars;
        // The code grows with the difficulty: 4, 5 and 6 digits.
        EXPECT_EQ(Level().ThisCode.size(), static_cast<size_t>(difficulty + 3));
        p.h.Advance(3.2f);
        // The first digit half traced, for the picture.
        std::vector<Vector2> dots = Points(*Current());
        // Whole-number division, so 9 dots would give the first 4. The digit stays unfinished and
        // TraceCode still counts it, which is why the full number of digits is expected from it.
        std::vector<Vector2> half(dots.begin(), dots.begin() + static_cast<std::ptrdiff_t>(dots.size() / 2));
        Trace(p.h, half);
        p.Shot("tracing-" + std::to_string(difficulty));
        const int traced = TraceCode(p.h);
        EXPECT_EQ(traced, difficulty + 3);
        p.h.Advance(2);
        p.Shot("missing-dog-" + std::to_string(difficulty));
        ASSERT_TRUE(p.h.RunUntil(Searching, 8));
        p.h.Advance(0.5f);
        p.Shot("camera-1-" + std::to_string(difficulty));
        // Counted from 0, so the failure message below adds 1 to name the camera.
        const int view = ObjectiveView();
        SlideTo(p.h, view);
        ASSERT_NE(SceneObject::Find("Objective"), nullptr) << "the dog's camera " << view + 1 << " is not showing";
        p.Shot("dog-on-camera-" + std::to_string(difficulty));
        ASSERT_TRUE(p.h.Tap("Objective"));
        p.ContinueFromWellDone();
        if (HasFatalFailure()) return;
        // A win pays its difficulty in stars, 1, 2 then 3, and opens the next one: curMax goes 2,
        // 3 and stays at 3.
        EXPECT_EQ(gm.currentStars, stars + difficulty);
        EXPECT_EQ(gm.Slot(6).curMax, std::min(difficulty + 1, 3));
    }

    p.PlayFromMap(ActivityId::Cctv, 1, "cctv-popup-time-out");
    if (HasFatalFailure()) return;
    // Read again here because the wins have moved the total; a time-out must change neither the
    // stars nor the difficulties opened.
    const int stars = gm.currentStars;
    p.TimeOutRetryAndExit(ActivityId::Cctv, PlayThrough::FirstClock::WoundOn);
    EXPECT_EQ(gm.currentStars, stars);
    EXPECT_EQ(gm.Slot(6).curMax, 3);
    std::printf("screenshots in %s\n", p.shots.string().c_str());
}
