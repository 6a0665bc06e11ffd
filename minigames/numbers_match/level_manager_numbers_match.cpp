/*
 * Runs a round from the scattered cars to the completed level, or plays the tutorial instead.
 * SpawnNumbers fills ObjectiveCars, and each parked car moves itself to CarsPlaced through Placed.
 * Update watches for the first list to run empty and starts FinishSequence, which leads through
 * WaitToComplete to CompleteLevel. The flags carsBeenSpawned and newCompleted keep that from
 * happening before there are cars or more than once.
 */
#include "minigames/numbers_match/level_manager_numbers_match.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/game_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/numbers_match/match_car.h"

void LevelManager_NumbersMatch::Start() {
    GameManager* gm = GameManager::instance;
    if (gm) gm->playerHasControl = true;
    // The tutorial returns before any car is spawned, so carsBeenSpawned stays false throughout
    // it.
    if (TutorialDue()) {
        useTimer = false;
        StartRoutine(TutorialMode());
        return;
    }
    Widgets::Show(TutorialGO.get(), false);
    currentTime = OverallTime;
    Difficulty = Slot().difficulty;
    SpawnNumbers();
    StartRoutine(ShowYourTurnText());
}

// Runs beside the play: the cars are already out when it starts, and it holds back neither touches
// nor the clock.
Routine LevelManager_NumbersMatch::ShowYourTurnText() {
    Widgets::Show(YourTurnText.get(), true);
    co_await WaitSeconds{3.1f};
    Widgets::Show(YourTurnText.get(), false);
}

void LevelManager_NumbersMatch::SpawnNumbers() {
    // Returning here leaves carsBeenSpawned false, so the empty ObjectiveCars isn't taken for a
    // win.
    if (Difficulty < 1 || Difficulty > 3) {
        Log::Error("LevelManager_NumbersMatch: difficulty {} has no cars; the level can only run out of time", Difficulty);
        return;
    }
    if (CarTemplates.empty()) {
        Log::Error("LevelManager_NumbersMatch: no car templates; the level can only run out of time");
        return;
    }
    if (SpawnAreas.size() < CarTemplates.size())
        Log::Error("LevelManager_NumbersMatch: {} cars but {} places to start from; the others start in the middle", CarTemplates.size(),
                   SpawnAreas.size());
    Transform* parent = Background ? &Background->transform : nullptr;
    // The index ties a car together: template 0 gets numbers[0] and carNum 1, which parks on
    // Areas[0].
    for (size_t i = 0; i < CarTemplates.size(); ++i) {
        // The fallback place is the background's position, or the origin without one, used when
        // the areas run out or the picked one is null.
        Vector3 at = parent ? parent->Position() : Vector3{};
        float rotation = 0;
        if (!SpawnAreas.empty()) {
            // Two cars never share a starting place.
            auto pick = static_cast<size_t>(Random::Range(0, static_cast<int>(SpawnAreas.size())));
            if (SceneObject* area = SpawnAreas[pick].get()) {
                at = area->transform.Position();
                rotation = area->transform.Rotation();
            }
            // Uses up the level's own list: five areas and three cars leave two.
            SpawnAreas.erase(SpawnAreas.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        SceneObject& car = Instantiate(CarTemplates[i], parent, at, rotation);
        ObjectiveCars.emplace_back(car);
        // A car without a "Number" child or a matching picture keeps its template's look and still
        // gets its carNum.
        if (Transform* number = car.transform.Find("Number"); number && i < numbers.size())
            if (auto* r = number->sceneObject().GetComponent<SpriteRenderer>()) r->sprite = numbers[i];
        if (auto* c = car.GetComponent<MatchCar>()) c->carNum = static_cast<int>(i) + 1;
    }
    if (Difficulty == 2 || Difficulty == 3) {
        Widgets::Show(Numbers.get(), false);
        for (auto& sum : Additions) Widgets::Show(sum.get(), true);
    }
    // Set only once all the cars are listed, as from here on an empty ObjectiveCars means the
    // round is won.
    carsBeenSpawned = true;
}

// Called by the car as it parks; the win is noticed in Update, not here.
void LevelManager_NumbersMatch::Placed(SceneObject& car) {
    std::erase_if(ObjectiveCars, [&car](const Ref<SceneObject>& o) { return o == &car; });
    CarsPlaced.emplace_back(car);
}

void LevelManager_NumbersMatch::Update() {
    if (!TutorialDue()) {
        LevelManager::Update();
        if (ObjectiveCars.empty() && carsBeenSpawned && !newCompleted) {
            StartRoutine(FinishSequence());
            newCompleted = true;
        }
    }
    // Repeats each frame once time is up, which does no harm as it only switches things off. A
    // finished round has cleared useTimer and doesn't come here.
    if (useTimer && currentTime <= 0) {
        // Out of time: the parked cars fall quiet and the others can no longer be picked up.
        for (auto& car : CarsPlaced)
            if (MatchCar* c = car ? car->GetComponent<MatchCar>() : nullptr; c && c->EngineAS) c->EngineAS->SetEnabled(false);
        for (auto& car : ObjectiveCars)
            if (auto* collider = car ? car->GetComponent<Collider2D>() : nullptr) collider->SetEnabled(false);
    }
}

// From the start of this routine to CompleteLevel takes 1.2 + 1.2 + 0.1 + 3.1 = 5.6 seconds.
Routine LevelManager_NumbersMatch::FinishSequence() {
    // Stops the clock first, so time can't run out during the finish.
    useTimer = false;
    // Won: the way home waits for the well-done screen, as it does under the win caption.
    Widgets::Show(HomeButton(), false);
    for (auto& car : CarsPlaced) {
        if (!car) continue;
        if (auto* animator = car->GetComponent<Animator>()) {
            animator->SetEnabled(true);
            animator->Play("CarFinal");
        }
        // The child is found by position, not by name, so the order of children in the car
        // template matters.
        if (car->transform.ChildCount() > 1) car->transform.GetChild(1).sceneObject().SetActive(false);
    }
    co_await WaitSeconds{1.2f};
    // The mute setting is read again before each fanfare, so a change between them takes effect.
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), CarsCorrect);
    co_await WaitSeconds{1.2f};
    if (!SoundManager::SfxMuted()) PlayOnce(GetComponent<AudioSource>(), CarsCorrect);
    co_await WaitSeconds{0.1f};
    StartRoutine(WaitToComplete());
}

Routine LevelManager_NumbersMatch::WaitToComplete() {
    // The text runs alongside the wait below rather than before it.
    StartRoutine(ShowText());
    co_await WaitSeconds{3.1f};
    CompleteLevel(5);
}

void LevelManager_NumbersMatch::CompleteLevel(int stars) {
    useTimer = false;
    Widgets::Show(thisTimer.get(), false);
    // The clock counts down, so this is the time used: with 60 seconds overall, 56 left counts as
    // 4 and earns it, while 55 left counts as 5 and doesn't.
    if (OverallTime - currentTime < 5)
        if (AchievementsManager* am = AchievementsManager::instance) am->matchCar_Under5 = true;
    for (auto& car : CarsPlaced)
        if (MatchCar* c = car ? car->GetComponent<MatchCar>() : nullptr; c && c->EngineAS) c->EngineAS->SetEnabled(false);
    LevelManager::CompleteLevel(stars);
    // Every completion opens the next difficulty, whichever was played, up to the slot's last.
    if (!GameManager::instance) return;
    if (SlotFields s = Slot(); s.curMax < s.max) s.curMax += 1;
}

// Each step shows one text and hides the other two: the first after 1 second, the second after 5,
// the third after 8, and the popup after 10.
Routine LevelManager_NumbersMatch::TutorialMode() {
    SceneKit::Say(*this, Line1, 5);
    SceneKit::Say(*this, Line2, 8.5f);
    co_await WaitSeconds{1};
    Widgets::Show(TutText1.get(), true);
    Widgets::Show(TutText2.get(), false);
    Widgets::Show(TutText3.get(), false);
    co_await WaitSeconds{4};
    Widgets::Show(TutText2.get(), true);
    Widgets::Show(TutText1.get(), false);
    Widgets::Show(TutText3.get(), false);
    co_await WaitSeconds{3};
    Widgets::Show(TutText3.get(), true);
    Widgets::Show(TutText1.get(), false);
    Widgets::Show(TutText2.get(), false);
    co_await WaitSeconds{2};
    Widgets::Show(TutorialPopup.get(), true);
}
