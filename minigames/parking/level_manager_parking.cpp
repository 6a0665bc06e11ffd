/*
 * Runs a parking game from the first bay to the reward. Start either plays the tutorial or picks a
 * bay to park in and fills the rest; after that the bays drive the run, raising curScore and
 * calling PickObjective for the next car or CompletionRoutine after the last. FixedUpdate turns
 * the score into the bar and the stars, and ends the run when time is up. Both endings pass
 * through CompletionRoutine to CompleteLevel, where starsRewarded decides between the reward and
 * another try.
 */
#include "minigames/parking/level_manager_parking.h"

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"
#include "engine/ui/layout_group.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/parking/parking_car.h"
#include "minigames/parking/parking_parking_space.h"
#include "minigames/parking/parking_rules.h"

namespace {
void Show(const Ref<SceneObject>& o, bool on) { Widgets::Show(o.get(), on); }

Parking_ParkingSpace* Bay(const Ref<SceneObject>& o) { return o ? o->GetComponent<Parking_ParkingSpace>() : nullptr; }
}  // namespace

LevelManager_Parking* LevelManager_Parking::Main() {
    ReferenceManager* refs = ReferenceManager::Main();
    return refs && refs->Level ? refs->Level->GetComponent<LevelManager_Parking>() : nullptr;
}

void LevelManager_Parking::Start() {
    // The tutorial returns before the base Start and the picking of bays, so none of the play
    // setup happens. FixedUpdate checks the same flag and does nothing either.
    if (TutorialDue()) {
        tutorial = true;
        useTimer = false;
        if (transform().ChildCount() > 0) transform().GetChild(0).sceneObject().SetActive(false);
        Show(Tutorial, true);
        StartRoutine(TutorialScript());
        return;
    }
    LevelManager::Start();
    if (ParkingSpaces.empty()) Log::Error("LevelManager_Parking: the scene has no parking spaces; there is no bay to park in");
    // Picking first takes the chosen bay off ParkingSpaces, so the loop below gives cars to the
    // other bays only.
    PickObjective();
    for (auto& bay : ParkingSpaces)
        if (auto* space = Bay(bay)) space->AssignACar();
    // Below three cars the first star mark would sit at no car at all and a run that parks
    // nothing would earn a star.
    if (maxScore < ParkingRules::kMinMaxScore) {
        Log::Error("LevelManager_Parking: maxScore {} is below {}; {} cars are parked instead", maxScore, ParkingRules::kMinMaxScore,
                   ParkingRules::kMinMaxScore);
        maxScore = ParkingRules::kMinMaxScore;
    }
    // Multiplies maxScore, so it has to come after the minimum above and before the bays are
    // counted against the cars below.
    ApplyDifficulty(Slot().difficulty);
    // Each car takes a bay of its own.
    if (ThisParkingSpace && static_cast<int>(ParkingSpaces.size()) + 1 < maxScore)
        Log::Error("LevelManager_Parking: {} bays for {} cars; the last cars have nowhere to park", ParkingSpaces.size() + 1, maxScore);
}

void LevelManager_Parking::ApplyDifficulty(int difficulty) {
    const ParkingRules::DifficultyRow row = ParkingRules::ForDifficulty(difficulty);
    if (!row.known) return;
    // A negative spacing leaves the row as the scene has it. The layout group is found through the
    // parent of the first number.
    if (row.markSpacing >= 0 && !Numbers.empty() && Numbers.front() && Numbers.front()->transform.Parent())
        if (auto* group = Numbers.front()->transform.Parent()->sceneObject().GetComponent<HorizontalLayoutGroup>())
            group->spacing = row.markSpacing;
    // A negative shownMarks shows every number; otherwise only the first shownMarks of them stay
    // on.
    for (size_t i = 0; i < Numbers.size(); ++i) Show(Numbers[i], row.shownMarks < 0 || static_cast<int>(i) < row.shownMarks);
    // Changes maxScore in place, so this must run once per run: a factor of 2 turns 3 cars into 6,
    // and a second call would make it 12.
    maxScore *= row.carsFactor;
    if (row.pickup == ParkingRules::DifficultyRow::Pickup::Double) StartRoutine(RandomDoubleShowTime());
    if (row.pickup == ParkingRules::DifficultyRow::Pickup::Triple) StartRoutine(RandomTripleShowTime());
}

// Drops references to bays that are gone, then moves a random bay from the list to
// ThisParkingSpace. Since the pick is erased, no bay comes up twice in a run. With an empty list
// it returns early and ThisParkingSpace stays as it was.
void LevelManager_Parking::PickObjective() {
    std::erase_if(ParkingSpaces, [](const Ref<SceneObject>& o) { return !o; });
    if (ParkingSpaces.empty()) return;
    size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(ParkingSpaces.size())));
    ThisParkingSpace = ParkingSpaces[pick];
    ParkingSpaces.erase(ParkingSpaces.begin() + static_cast<std::ptrdiff_t>(pick));
    if (auto* space = Bay(ThisParkingSpace)) space->AssignAsObjective();
}

void LevelManager_Parking::FixedUpdate() {
    if (tutorial) return;
    // The base awards stars by difficulty; this makes that award the stars the score earned.
    Difficulty = starsRewarded;
    // The check on maxScore avoids dividing by zero; the bar then heads for empty.
    const float target = maxScore > 0 ? static_cast<float>(curScore) / static_cast<float>(maxScore) : 0;
    // Moves a fraction of the remaining gap each step, so the bar slows as it nears the target.
    // With steps of 0.02 s that fraction is 4%: from 0 towards 0.5 the first step reaches 0.02.
    barFill = Mathf::Lerp(barFill, target, 2 * Time::fixedDeltaTime);
    Widgets::SetFill(ProgressBar.get(), barFill);
    // Holds references, so setting assigned in the loop writes to the level's own fields.
    struct Mark {
        bool& assigned;
        Ref<SceneObject>& particles;
    };
    Mark marks[3] = {
        {AssignedFirstStars, FirstStarParticles}, {AssignedSecondStars, SecondStarParticles}, {AssignedThirdStars, ThirdStarParticles}};
    for (int i = 0; i < 3; ++i) {
        // The marks follow the moving bar, not the score, so the particles come a little after the
        // car is parked. The flag makes each mark fire once, as the bar stays above it on later
        // steps.
        if (marks[i].assigned || barFill < ParkingRules::kStarMarks[i]) continue;
        marks[i].assigned = true;
        Show(marks[i].particles, true);
        StartRoutine(AddToStars(1));
    }
    // Worked out from the score itself, without waiting for the bar. Difficulty was copied above,
    // so it picks up a new value one step later, well within the 3.1 s that CompletionRoutine
    // waits.
    starsRewarded = ParkingRules::StarsForScore(curScore, maxScore, starsRewarded);
    if (TimerCompletesMinigame && useTimer && currentTime <= 0 && !complete) {
        // Set before anything else, so later steps do not end the run by the clock again and the
        // bays stop counting cars.
        complete = true;
        // The car stops too: no more driving, crashing or parking under the end of the run.
        if (DT_Car* car = PlayerCar ? PlayerCar->GetComponent<DT_Car>() : nullptr) {
            if (car->engineAudioSource) car->engineAudioSource->SetEnabled(false);
            car->SetEnabled(false);
        }
        Show(thisTimer, false);
        StartRoutine(CompletionRoutine());
    }
}

// The manager is looked up after the wait, so one that has gone away in that second is not used.
Routine LevelManager_Parking::AddToStars(int amountToAdd) {
    co_await WaitSeconds{1};
    if (GameManager* gm = GameManager::instance) gm->AddStars(amountToAdd);
}

Routine LevelManager_Parking::CompletionRoutine() {
    if (curScore > 0) {
        StartRoutine(ShowText());
        auto* car = PlayerCar ? PlayerCar->GetComponent<Parking_Car>() : nullptr;
        // Only reached with at least one car parked, so a run that never moved does not count as
        // one without a crash.
        if (car && car->crashCount == 0)
            if (AchievementsManager* am = AchievementsManager::instance) am->NoCrashParking = true;
    } else {
        StartRoutine(ShowEndofTimerText());
    }
    co_await WaitSeconds{3.1f};
    Show(StarsCounter, false);
    CompleteLevel(5);
    co_await NextFrame{};
}

void LevelManager_Parking::CompleteLevel(int stars) {
    // Stars decide here, not parked cars: a run that parked something but earned no star still
    // gets the try-again screen.
    if (starsRewarded > 0) {
        StartRoutine(ShowText());
        // Whatever difficulty was played, the next one opens.
        if (SlotFields s = Slot(); s.curMax < s.max) s.curMax += 1;
        LevelManager::CompleteLevel(stars);
        return;
    }
    StartRoutine(ShowEndofTimerText());
    if (!SoundManager::SfxMuted() && !failSound) {
        // Keeps the failure sound and the spoken line from playing a second time.
        failSound = true;
        PlayOnce(GetComponent<AudioSource>(), FailSFX);
        if (SoundManager* sm = SoundManager::instance) SceneKit::SayOneOf(*this, sm->TryAgain, "TryAgain", 0.5f);
    }
    ShowTryAgainScreen();
}

Routine LevelManager_Parking::RandomDoubleShowTime() {
    co_await WaitSeconds{Random::Range(0.0f, 15.0f)};
    Show(DoubleStars, true);
}

Routine LevelManager_Parking::RandomTripleShowTime() {
    co_await WaitSeconds{Random::Range(0.0f, 15.0f)};
    Show(TripleStars, true);
}

// Times from the start: the first text at 0 s, the second with the other green bay at 4.3, the
// parked blue car at 5.0, the third text with the next car at 9.0 and the popup at 11.0.
Routine LevelManager_Parking::TutorialScript() {
    SceneKit::Say(*this, Audio1, 2);
    Show(TutText1, true);
    co_await WaitSeconds{4.3f};
    Show(TutText1, false);
    Show(TutText2, true);
    Show(GreenBay1, false);
    Show(GreenBay2, true);
    SceneKit::Say(*this, Audio2, 2);
    co_await WaitSeconds{0.7f};
    Show(BlueCar, true);
    Show(NextCar, false);
    if (NextCar)
        if (auto* look = NextCar->GetComponentInChildren<SpriteRenderer>(true)) look->sprite = NextSprite;
    co_await WaitSeconds{4};
    Show(TutText1, false);
    Show(TutText2, false);
    Show(TutText3, true);
    Show(NextCar, true);
    SceneKit::Say(*this, Audio3, 2);
    co_await WaitSeconds{2};
    Show(TutorialPopup, true);
}
