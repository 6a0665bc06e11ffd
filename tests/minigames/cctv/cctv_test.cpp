/*
 * Plays the CCTV level through its two parts, tracing the code and then finding the dog on the
 * camera views, and checks the state each leaves behind. Tests of the search first call TraceCode
 * and then ToTheSearch, because the views open only after the code is dealt with. The others cover
 * the time running out, the tutorial and a scene with no digit shapes. Time moves only through the
 * harness, so each wait is part of what is checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/widgets.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "tests/core/sound_log.h"
#include "tests/minigames/cctv/cctv_fixture.h"

TEST(CctvCode, EachDifficultyAsksForItsNumberOfDifferentDigits) {
    struct Case {
        int difficulty, digits;
    };
    // Difficulty 4 gets six digits like 3, and 7 gets the same four as 1.
    for (Case c : {Case{1, 4}, Case{2, 5}, Case{3, 6}, Case{4, 6}, Case{7, 4}}) {
        CctvFixture f(c.difficulty);
        auto& code = f.level().ThisCode;
        ASSERT_EQ(static_cast<int>(code.size()), c.digits) << c.difficulty;
        std::set<SceneObject*> distinct;
        // The set keeps each shape's address once, so a repeated digit would leave it smaller than
        // the code.
        for (auto& shape : code) distinct.insert(shape.get());
        EXPECT_EQ(distinct.size(), code.size()) << "a digit twice at difficulty " << c.difficulty;
        // Only the first digit shows, with its background.
        EXPECT_TRUE(CctvFixture::Shown(code.front()));
        for (size_t i = 1; i < code.size(); ++i) EXPECT_FALSE(CctvFixture::Shown(code[i]));
    }
}

TEST(CctvCode, AFullCodeAddsNoShapeTwice) {
    CctvFixture f;
    auto& level = f.level();
    // The code already holds four digits, so twelve more picks would make sixteen if a full code
    // did not refuse them.
    for (int i = 0; i < 12; ++i) level.PickCode();
    EXPECT_EQ(level.ThisCode.size(), 10u) << "ten shapes make at most ten digits";
}

TEST(CctvTracing, PointsInAnyOrderFinishTheDigitOnceTheLastIsPassed) {
    CctvFixture f;
    auto& level = f.level();
    CCTV_Number* first = f.Current();
    ASSERT_NE(first, nullptr);
    std::vector<Vector2> points = f.Points(*first);
    ASSERT_GE(points.size(), 6u);
    // Back to front, and the last one left alone for now.
    std::reverse(points.begin(), points.end());
    // After the reversal this is the point that came first in the digit's own list.
    Vector2 last = points.back();
    points.pop_back();
    f.Trace(points);
    // A point leaves colliders once the finger passes it, so only the one held back remains.
    EXPECT_EQ(first->colliders.size(), 1u);
    EXPECT_GT(level.Fingerprint->transform.ChildCount(), 0) << "no trail was drawn";
    // The finger lifted and came back: the trail carries on, and the last point finishes it.
    f.h.PressWorld(last);
    f.h.Release();
    EXPECT_TRUE(first->colliders.empty());
    // Gives the finished digit time to hide, light its icon and leave the front of ThisCode, which
    // goes from four digits to three. The digit is switched off, not destroyed, so first can still
    // be read.
    f.h.Advance(1.1f);
    EXPECT_FALSE(first->sceneObject().activeSelf());
    EXPECT_TRUE(CctvFixture::Shown(first->thisNumberIcon));
    ASSERT_EQ(level.ThisCode.size(), 3u);
    EXPECT_TRUE(CctvFixture::Shown(level.ThisCode.front())) << "the next digit did not appear";
    f.h.Step();
    EXPECT_EQ(level.Fingerprint->transform.ChildCount(), 0) << "the trail of the last digit stayed";
}

TEST(CctvViews, TheSliderValueTruncatedPicksTheView) {
    CctvFixture f;
    auto& level = f.level();
    f.TraceCode();
    ASSERT_TRUE(f.ToTheSearch());
    const Ref<SceneObject>* cams[] = {&level.Camera1, &level.Camera2, &level.Camera3, &level.Camera4, &level.Camera5};
    struct Case {
        float value;
        int view;
    };
    // Values just under a whole number tell truncating from rounding: 2.9 must give view 2, where
    // rounding would give 3.
    for (Case c : {Case{0, 0}, Case{0.99f, 0}, Case{1, 1}, Case{2.9f, 2}, Case{3.5f, 3}, Case{4, 4}}) {
        level.Slider->SetValue(c.value);
        f.h.Step();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(CctvFixture::Shown(*cams[i]), i == c.view) << c.value << " view " << i;
    }
}

TEST(CctvSearch, TheMissingDogShowsSmallerAndAboutHalfTheOthersShow) {
    CctvFixture f;
    f.TraceCode();
    ASSERT_TRUE(f.ToTheSearch());
    const Ref<SceneObject>* cams[] = {&f.level().Camera1, &f.level().Camera2, &f.level().Camera3, &f.level().Camera4, &f.level().Camera5};
    // ObjectiveView answers -1 when no view holds the dog, which would index before the array.
    // ToTheSearch has already required 0 or more.
    SceneObject* dog = &(*cams[f.ObjectiveView()])->transform.Find("Objective")->sceneObject();
    EXPECT_TRUE(dog->activeSelf());
    EXPECT_EQ(dog->transform.localScale, (Vector3{0.75f, 0.75f, 0.75f}));
    EXPECT_NE(dog->GetComponent<CCTV_Objective>(), nullptr);
    EXPECT_EQ(f.level().PossibleCharacters.size(), 14u);
    // Among many people, close to half stand on the views.
    std::vector<Ref<SceneObject>> crowd;
    for (int i = 0; i < 401; ++i) {
        SceneObject& o = SceneObject::Create("Crowd " + std::to_string(i));
        // Everyone starts hidden, so whoever is active afterwards was switched on by
        // RandomiseCharacters.
        o.SetActive(false);
        crowd.emplace_back(o);
    }
    f.level().PossibleCharacters = crowd;
    f.level().RandomiseCharacters();
    int shown = 0;
    for (auto& o : crowd) shown += o->activeSelf() ? 1 : 0;
    // The one to find, and 400 others at one chance in two (four standard deviations either side).
    EXPECT_GT(shown, 1 + 160);
    // Of the 400 others, 200 are expected with a deviation of sqrt(400 * 0.5 * 0.5) = 10, so four
    // deviations reach from 160 to 240. The 1 added to both bounds is the one to find.
    EXPECT_LT(shown, 1 + 240);
}

TEST(CctvSearch, TappingTheDogStopsTheClockAndWinsTheUnlockFollowsItsOwnRule) {
    struct Case {
        int difficulty, curMax, max, after;
    };
    // Winning at the highest open difficulty raises curMax from 1 to 2. Difficulty 2 with 3
    // already open changes nothing, and in the last case curMax is already at max and stays there.
    for (Case c : {Case{1, 1, 3, 2}, Case{2, 3, 3, 3}, Case{3, 3, 3, 3}}) {
        SCOPED_TRACE(c.difficulty);
        CctvFixture f(c.difficulty);
        f.gm().Slot(6).curMax = c.curMax;
        f.gm().Slot(6).max = c.max;
        auto& level = f.level();
        f.TraceCode();
        ASSERT_TRUE(f.ToTheSearch());
        CctvTouches::SlideTo(f.h, f.ObjectiveView());
        ASSERT_TRUE(SceneObject::Find("Objective")) << "the dog's view is not showing";
        // Read before the tap, so that the second of waiting below would show up as a difference
        // if the clock kept running.
        const float clock = level.currentTime;
        ASSERT_TRUE(f.h.Tap("Objective"));
        EXPECT_FALSE(level.useTimer);
        f.h.Advance(1);
        EXPECT_FLOAT_EQ(level.currentTime, clock) << "the clock ran on after the dog was found";
        EXPECT_FALSE(CctvFixture::Shown(Ref<SceneObject>(level.Slider->sceneObject())));
        ASSERT_TRUE(f.h.RunUntil([&] { return level.completed; }, 8));
        EXPECT_EQ(f.gm().Slot(6).curMax, c.after);
        EXPECT_FALSE(CctvFixture::Shown(level.thisTimer));
    }
}

TEST(CctvTimeOut, RunningOutHidesBothPartsAndOffersTryAgain) {
    CctvFixture f;
    auto& level = f.level();
    // Cuts the clock short while the code is still untraced, so the loss comes during the first
    // part.
    level.currentTime = 0.5f;
    ASSERT_TRUE(f.h.RunUntil([] { return CctvFixture::Shown(ReferenceManager::Main()->TryAgainScreen); }, 6));
    for (auto& o : level.Part1) EXPECT_FALSE(CctvFixture::Shown(o));
    for (auto& o : level.Part2) EXPECT_FALSE(CctvFixture::Shown(o));
    EXPECT_FALSE(level.completed);
    EXPECT_EQ(f.gm().Slot(6).curMax, 1);
}

TEST(CctvTutorial, ShowsTracingThenTheCamerasAndEndsOnThePopup) {
    CctvFixture f(1, true);
    auto& level = f.level();
    EXPECT_FALSE(level.useTimer);
    EXPECT_TRUE(level.ThisCode.empty());
    // Played on while listening: each line is said after the one before it has ended.
    std::vector<std::string> overlaps;
    // Stands in for Advance all through this test, so overlapping speech is gathered over the
    // whole tutorial and judged once at the end.
    auto playOn = [&](float seconds) {
        for (auto& o : SoundLog::SpokenOverEachOther(f.h, seconds)) overlaps.push_back(o);
    };
    playOn(1.2f);
    EXPECT_TRUE(CctvFixture::Shown(level.TutText1));
    EXPECT_TRUE(CctvFixture::Shown(level.Number));
    playOn(4);
    EXPECT_TRUE(CctvFixture::Shown(level.TutText2));
    // The digit being traced stands clear of the words above it.
    const Rect digit = level.Number->GetComponent<RectTransform>()->ScreenRect();
    const Rect words = level.TutText2->GetComponent<RectTransform>()->ScreenRect();
    // Passes when the digit lies wholly to one side of the words in y, whichever way y grows.
    // Touching edges are allowed, and x is not compared.
    EXPECT_TRUE(digit.y >= words.y + words.height || digit.y + digit.height <= words.y)
        << "digit " << digit.y << " to " << digit.y + digit.height << ", words " << words.y << " to " << words.y + words.height;
    // Taken from the hand clip's length, so the check moves with the clip. With the 1.2 and 4
    // seconds already played, it falls 3.3 seconds short of that length, counted from the first
    // playOn.
    const float toScreen = Clips::Length(level.TutorialHand.get(), "TutorialHandLvl6") - 8.5f;
    playOn(toScreen);
    EXPECT_TRUE(CctvFixture::Shown(level.SecondScreen));
    EXPECT_TRUE(CctvFixture::Shown(level.TutText3));
    EXPECT_FALSE(CctvFixture::Shown(level.TutorialPopup));
    playOn(6.1f);
    EXPECT_TRUE(CctvFixture::Shown(level.TutorialPopup));
    EXPECT_FALSE(level.part1Complete) << "the game ran under the tutorial";
    EXPECT_TRUE(overlaps.empty()) << ::testing::PrintToString(overlaps);
    for (const char* line : {"cctv_trace", "cctv_tut_1", "cctv_tut_2"}) EXPECT_EQ(SoundLog::Count(line), 1) << line;
}

TEST(CctvScene, NoDigitShapesIsOneErrorAndTheSearchStillOpens) {
    CctvFixture f;
    SceneCatalogue::Register("Broken CCTV", [] {
        CctvScene::Build();
        // Emptied after the build but before the level deals its code, which is when the shapes
        // are needed.
        SceneObject::Find("Level")->GetComponent<LevelManager_CCTV>()->PossibleNumbers.clear();
    });
    // Opened after the fixture has loaded the intact scene, so the count of errors below covers
    // only the broken one.
    ScopedLogCapture log;
    f.h.LoadScene("Broken CCTV");
    f.h.Step(2);
    EXPECT_TRUE(log->Contains("a code of 4 digits needs 4 digit shapes, the scene has 0", LogLevel::Error));
    // Nothing is traced here: with no digits to deal, the level has to move on to the search by
    // itself.
    ASSERT_TRUE(f.ToTheSearch()) << "the dog could not be searched for";
    int errors = 0;
    for (auto& e : log->Entries()) errors += e.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
}
