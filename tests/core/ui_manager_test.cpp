/*
 * Drives UIManager and the game manager's scene changes directly, without building a real screen.
 * The fixture boots the core objects, hangs a star label, a scroll view and an audio source on one
 * canvas, and the tests call the manager's methods on it. Leaving a scene has two halves checked
 * apart: SceneToLoad names the destination, while the scene that becomes active first is Loading.
 */
#include "core/ui_manager.h"

#include <gtest/gtest.h>

#include "core/core_scenes.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "tests/core/core_fixture.h"
#include "tests/core/sound_log.h"

namespace {
struct UIFixture : CoreFixture {
    UIManager* ui = nullptr;
    UIFixture() {
        SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
        Boot();
        SceneObject& canvas = SceneKit::UICanvas("UI");
        ui = &canvas.AddComponent<UIManager>();
        canvas.AddComponent<AudioSource>();
        ui->StarsAmount = SceneKit::Label(canvas, "Total", "");
        // The content is 1600 high in a 400 view, so there is something to scroll; without the
        // overflow a position such as 0.5 would mean nothing.
        SceneObject& view = SceneKit::Element(canvas, "View", "", true, {}, {400, 400});
        auto& scroll = view.AddComponent<ScrollRect>();
        SceneObject& content = SceneKit::Element(view, "Content", "", true, {}, {400, 1600});
        scroll.content = *content.GetComponent<RectTransform>();
        scroll.horizontal = false;
        ui->scroll = view;
        h.Step();
    }
};
}  // namespace

TEST(UIManager, StarsScrollAndTheHubButton) {
    UIFixture f;
    f.gm().currentStars = 42;
    f.ui->AssignStars();
    EXPECT_EQ(Widgets::GetText(f.ui->StarsAmount.get()), "42");
    // Positions run from 0 to 1 and up adds: 0.5 + 0.25 = 0.75, then 0.75 - 0.5 = 0.25.
    Widgets::SetScroll(f.ui->scroll.get(), 0.5f);
    f.ui->UpScroll(0.25f);
    EXPECT_NEAR(Widgets::GetScroll(f.ui->scroll.get()), 0.75f, 1e-4);
    f.ui->DownScroll(0.5f);
    EXPECT_NEAR(Widgets::GetScroll(f.ui->scroll.get()), 0.25f, 1e-4);

    f.ui->Sound = TestClip("Click");
    f.ui->ReturnToPoliceStation();
    EXPECT_EQ(SoundLog::CountOn("UI", "Click"), 1);
    EXPECT_EQ(f.gm().SceneToLoad, "PoliceStation");
    f.h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
}

TEST(UIManager, MutedEffectsSkipTheClick) {
    UIFixture f;
    SoundManager::instance->muteSFX = true;
    f.ui->Sound = TestClip("Click");
    f.ui->ReturnToPoliceStation();
    EXPECT_EQ(SoundLog::Count("Click"), 0);
}

TEST(UIManager, HomeFromALevelGoesToTheMap) {
    UIFixture f;
    ScopedLogCapture log;
    f.ui->ReturnHome();
    EXPECT_TRUE(log->Contains("Confirming Return Home"));
    EXPECT_EQ(f.gm().SceneToLoad, "MinigameSelection");
    EXPECT_EQ(f.h.analytics().Count("Game", "LeaveLevel", "Pressed"), 1);
    EXPECT_EQ(f.h.analytics().CountEvents("Level"), 0);
}

TEST(SceneChange, WithoutATransitionStarTheChangeIsImmediate) {
    CoreFixture f;
    SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
    f.Boot();
    f.refs->StartRoutine(f.gm().OnFinishedLevel());
    // Already set before any frame has run, since the routine meets no transition to wait for.
    EXPECT_EQ(f.gm().SceneToLoad, "MinigameSelection");
    f.h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
}

TEST(SceneChange, ArrivingPlaysStartSceneAndLeavingWaitsForChangeScene) {
    CoreFixture f;
    SceneCatalogue::Register("Loading", CoreScenes::BuildLoading);
    f.Boot();
    SceneObject& star = SceneKit::TransitionStar(*f.refs, 0.5f);
    f.h.Step();
    f.refs->Start();  // as on arrival, now that the star exists
    EXPECT_EQ(Clips::Current(&star), "StartScene");
    f.refs->StartRoutine(f.gm().ReturnToPoliceStation());
    EXPECT_EQ(Clips::Current(&star), "ChangeScene");
    // 0.3 s into the star's 0.5 s no scene is active yet; the further 0.3 s allowed below takes
    // the total to 0.6 s, just past it.
    f.h.Advance(0.3f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    ASSERT_TRUE(f.h.RunUntil([] { return !SceneManager::ActiveSceneName().empty(); }, 0.3f));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
    EXPECT_EQ(f.gm().SceneToLoad, "PoliceStation");
}
