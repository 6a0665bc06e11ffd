/*
 * Runs the driving test from start to finish. Start chooses between the demonstration and a real
 * run, Update watches the clock and turns the crash and star counts into achievements, and
 * WaitForCompletion stops the car before it completes the level. The two counts live in the game
 * manager, while the score is kept here.
 */
#include "minigames/driving_test/level_manager_driving_test.h"

#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "minigames/driving_test/dt_car.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) { Widgets::Show(o.get(), on); }
}  // namespace

// Replaces the base start: the scene sets the timer itself.
void LevelManager_DrivingTest::Start() {
    GameManager* gm = GameManager::instance;
    // The demonstration returns early, so the crash count keeps its old value. With useTimer off,
    // the out-of-time stop in Update cannot run either.
    if (TutorialDue()) {
        useTimer = false;
        // The child is picked by its position, so reordering this object's children changes what
        // gets hidden.
        if (transform().ChildCount() > 1) transform().GetChild(1).sceneObject().SetActive(false);
        Show(player, false);
        Show(Tutorial, true);
        StartRoutine(TutorialScript());
        return;
    }
    // Crashes count per run; speed stars add up over every run.
    if (gm) gm->AchievementSpecifics.DrivingTestCrashCount = 0;
    if (static_cast<int>(Obstacles.size()) < scoreToComplete)
        Log::Error("LevelManager_DrivingTest: {} obstacles for the {} the finish line asks for; it will never count", Obstacles.size(),
                   scoreToComplete);
}

void LevelManager_DrivingTest::Update() {
    LevelManager::Update();
    // Out of time, the car stops where it is: it must not drive on under the try-again screen and
    // cross the finish line after all.
    if (useTimer && currentTime <= 0)
        if (DT_Car* car = player ? player->GetComponent<DT_Car>() : nullptr; car && car->enabled()) {
            // The enabled test above makes this happen once, not on each later frame. The engine
            // hum is a component of its own and is switched off separately.
            car->SetEnabled(false);
            if (car->engineAudioSource) car->engineAudioSource->SetEnabled(false);
        }
    GameManager* gm = GameManager::instance;
    AchievementsManager* am = AchievementsManager::instance;
    if (!gm || !am) return;
    // The fifth crash and the tenth star are the ones that count.
    if (gm->AchievementSpecifics.DrivingTestCrashCount > 4) am->Crash5 = true;
    if (gm->AchievementSpecifics.DrivingTestSpeedStarCount > 9) am->AllSpeedStars = true;
}

void LevelManager_DrivingTest::AddScore() {
    // The cap keeps further calls from pushing the score past the target.
    if (curScore < scoreToComplete) curScore += 1;
}

Routine LevelManager_DrivingTest::WaitForCompletion() {
    if (DT_Car* car = player ? player->GetComponent<DT_Car>() : nullptr) {
        car->isBoosting = false;
        Show(car->BoostScreenEffect, false);
        car->SetEnabled(false);
    }
    // Runs alongside this routine, which waits out its own 3.1 seconds and does not depend on when
    // the text ends.
    StartRoutine(ShowText());
    co_await WaitSeconds{3.1f};
    CompleteLevel(3);
}

void LevelManager_DrivingTest::CompleteLevel(int StarsRewarded) {
    GameManager* gm = GameManager::instance;
    // A count of zero earns this, so Start's reset has to come before the run. Without a game
    // manager nothing is awarded, but the level still completes.
    if (gm && gm->AchievementSpecifics.DrivingTestCrashCount == 0)
        if (AchievementsManager* am = AchievementsManager::instance) am->NoCrash = true;
    LevelManager::CompleteLevel(StarsRewarded);
}

// Counted from the start, the first caption shows at 1 second, the lines play at 2, 5, 8 and 13,
// and the popup opens at 15.5. A changed wait shifts everything after it.
Routine LevelManager_DrivingTest::TutorialScript() {
    co_await WaitSeconds{1};
    Show(TutText1, true);
    co_await WaitSeconds{1};
    SceneKit::Say(*this, DrivingTest1);
    co_await WaitSeconds{3};
    SceneKit::Say(*this, DrivingTest2);
    co_await WaitSeconds{3};
    Show(TutText1, false);
    Show(TutText2, true);
    SceneKit::Say(*this, DrivingTest3);
    co_await WaitSeconds{5};
    Show(TutText1, false);
    Show(TutText2, false);
    Show(TutText3, true);
    SceneKit::Say(*this, DrivingTest4);
    co_await WaitSeconds{2.5f};
    Show(TutorialPopup, true);
}
