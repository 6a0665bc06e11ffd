/*
 * Runs the chase off one countdown. Start chooses between the tutorial and a real run, and for a
 * real run settles theme, speed and length before the base class starts. Update then compares
 * currentTime with falling thresholds, from 6 seconds down to 0, and sets off the ending step by
 * step. Steps meant to happen once are latched by a flag, because their condition still holds on
 * later frames.
 */
#include "minigames/runner/level_manager_runner.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/slider.h"
#include "minigames/runner/moving_platform.h"
#include "minigames/runner/platform_spawner.h"
#include "minigames/runner/runner_player.h"
#include "minigames/runner/spawn_manager.h"

namespace {
struct Pace {
    float speed, seconds;
};
// Speed and length of a run by difficulty; any other difficulty keeps the scene's values.
constexpr Pace kPaces[] = {{7.5f, 30}, {10, 40}, {12.5f, 45}};

void Show(const Ref<SceneObject>& o, bool on) { Widgets::Show(o.get(), on); }

Animator* AnimatorOf(const Ref<SceneObject>& o) { return o ? o->GetComponent<Animator>() : nullptr; }
}  // namespace

LevelManager_Runner* LevelManager_Runner::Find() {
    SceneObject* level = SceneObject::Find("Level");
    return level ? level->GetComponent<LevelManager_Runner>() : nullptr;
}

// Checks the index, so an empty Themes list gives nullptr, which callers have to test for.
SceneObject* LevelManager_Runner::Theme() const {
    return rand >= 0 && rand < static_cast<int>(Themes.size()) ? Themes[static_cast<size_t>(rand)].get() : nullptr;
}

void LevelManager_Runner::Start() {
    // This branch returns with the timer off and before LevelManager::Start, so theme, pace and
    // the base class's start are all skipped.
    if (TutorialDue()) {
        inTutorial = true;
        useTimer = false;
        for (int i = 0; i < 3 && i < transform().ChildCount(); ++i) transform().GetChild(i).sceneObject().SetActive(false);
        Show(character, false);
        Show(Tutorial, true);
        StartRoutine(TutorialProcess());
        return;
    }
    // The difficulty the child picked on the map, which sets the pace and the length below.
    if (GameManager::instance) Difficulty = Slot().difficulty;
    rand = Random::Range(0, static_cast<int>(Themes.size()));
    if (SceneObject* theme = Theme()) theme->SetActive(true);
    else Log::Error("LevelManager_Runner: no theme to run through");
    // Difficulties count from 1 and rows from 0: difficulty 2 reads row 1, 10 units a second for
    // 40 seconds. currentTime is set along with OverallTime so the countdown begins full.
    if (Difficulty >= 1 && Difficulty <= 3) {
        const Pace& pace = kPaces[Difficulty - 1];
        GameSpeed = pace.speed;
        OverallTime = pace.seconds;
        currentTime = pace.seconds;
    }
    StartRoutine(ShowYourTurnText());
    Show(Criminal, true);
    LevelManager::Start();
}

Routine LevelManager_Runner::ShowYourTurnText() {
    Show(YourTurnText, true);
    co_await WaitSeconds{3.1f};
    Show(YourTurnText, false);
}

void LevelManager_Runner::Update() {
    // The bar fills as time runs out: 10 seconds left of 40 gives 1 - 10 / 40 = 0.75. A length of
    // 0 shows an empty bar instead of dividing by zero.
    if (thisTimer)
        if (auto* bar = thisTimer->GetComponent<Slider>()) bar->SetValue(OverallTime > 0 ? 1 - currentTime / OverallTime : 0);
    if (inTutorial) return;
    LevelManager::Update();
    if (currentTime <= 6 && !lastStretch) {
        lastStretch = true;
        if (SceneObject* theme = Theme()) {
            if (auto* obstacles = theme->GetComponentInChildren<ObstacleSpawner>(true)) obstacles->Spawning = false;
            if (auto* floor = theme->GetComponentInChildren<PlatformSpawner>(true)) floor->gapsAllowed = false;
        }
    }
    if (currentTime <= 3 && !beganCompletion) {
        beganCompletion = true;
        if (Animator* a = AnimatorOf(Criminal)) a->Play("CrimMovementTrack2");
        if (Animator* a = AnimatorOf(CriminalChildAnim)) a->Play("CrimFall");
        if (SoundManager* sm = SoundManager::instance) SceneKit::SayOneOf(*this, sm->RunnerComplete, "RunnerComplete", 1.5f);
    }
    if (currentTime <= 1.5f) {
        Show(JumpButton, false);
        Show(DashButton, false);
    }
    // Each frame takes off a share of the speed that is left: at 60 frames a second 4 / 60, so 10
    // drops to about 9.33, then 8.71. `finished` keeps the dash animation from restarting on each
    // of these frames.
    if (currentTime <= 0.35f) {
        GameSpeed = Mathf::Lerp(GameSpeed, 0, Time::deltaTime * 4);
        if (!finished) {
            finished = true;
            if (character)
                if (auto* animator = character->GetComponentInChildren<Animator>()) animator->Play("CharDash");
        }
    }
    if (currentTime <= 0 && !isFinished) FinishLevel();
}

void LevelManager_Runner::FinishLevel() {
    if (Runner_Player* player = character ? character->GetComponent<Runner_Player>() : nullptr) Widgets::Show(player->StarPanel(), false);
    // Set before the routine's wait, so Update cannot finish the level a second time meanwhile.
    isFinished = true;
    useTimer = false;
    StartRoutine(WaitToComplete());
}

Routine LevelManager_Runner::WaitToComplete() {
    StartRoutine(ShowText());
    co_await WaitSeconds{3.1f};
    Show(DashButton, false);
    // Settled before CompleteLevel, so the level completes with the flag already set; ten
    // collected stars are the fewest that count.
    if (Runner_Player* player = character ? character->GetComponent<Runner_Player>() : nullptr)
        if (player->starsCollected > 9) isDoubleStars = true;
    CompleteLevel(3);
    // Like every other minigame, winning the hardest level unlocked opens the next one.
    UnlockNextDifficulty();
}

// Plain waits time the script: the text changes at 2.5 and 5.5 seconds, the dash comes at 4.5 and
// the popup at 7.5.
Routine LevelManager_Runner::TutorialProcess() {
    auto platforms = [this](Vector3 direction) {
        for (auto* p : {&Plat1, &Plat2, &Plat3, &Plat4})
            if (*p) (*p)->Direction = direction;
    };
    Show(TutText1, true);
    Show(TutText2, false);
    Show(TutText3, false);
    SceneKit::Say(*this, Audio1, 2);
    co_await WaitSeconds{2.5f};
    Show(TutText1, false);
    Show(TutText2, true);
    Show(TutText3, false);
    co_await WaitSeconds{2};
    if (Runner_Player* tutor = TutorialCharacter ? TutorialCharacter->GetComponent<Runner_Player>() : nullptr) tutor->Dash(0);
    // A mover multiplies Direction by GameSpeed, so the floor runs half as fast again during the
    // dash: at GameSpeed 3, 4.5 units a second, then 3 again.
    platforms({-1.5f, 0, 0});
    co_await WaitSeconds{1};
    SceneKit::Say(*this, Audio2, 2);
    platforms({-1, 0, 0});
    Show(TutText1, false);
    Show(TutText2, false);
    Show(TutText3, true);
    co_await WaitSeconds{2};
    Show(TutorialPopup, true);
}
