/*
 * Runs a round of matching waiting cars to coloured roads, from the deal to the win or the
 * timeout. Start picks the number of cars and the time, or begins the tutorial, and from then on
 * Update deals cars, redraws the trail and looks for either ending. The members selectedCar,
 * curHighlightedRoad and endPointTest describe the current drag; DrawTrail turns them into a strip
 * and an angle. ReleaseCar judges the drop and CorrectRoad reuses that strip's length and angle,
 * so both must run before Update destroys the trail.
 */
#include "minigames/colour_lanes/level_manager_match_colour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "core/achievements_manager.h"
#include "core/reference_manager.h"
#include "core/scene_kit.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/colour_lanes/match_colour_car.h"
#include "minigames/colour_lanes/match_colour_lane.h"
#include "minigames/colour_lanes/match_colour_road.h"

namespace {
// The unsigned angle in degrees between two vectors; 0 when either has no length.
float UnsignedAngle(Vector2 a, Vector2 b) {
    float m = a.Magnitude() * b.Magnitude();
    // Avoids dividing by zero. The clamp below matters too, since rounding can push the quotient
    // just past 1, where acos gives NaN.
    if (m < 1e-12f) return 0;
    return std::acos(std::clamp(Vector2::Dot(a, b) / m, -1.0f, 1.0f)) * kRadToDeg;
}

// A car's trail is named after its colour's template.
const char* TrailName(int colour) {
    // These must match the names the scene gives the trail prefabs, plus the clone suffix. On a
    // mismatch DrawTrail would not find the car's existing trail and would create another on each
    // call.
    switch (colour) {
        case Blue: return "Road(Clone)";
        case Pink: return "Road 1(Clone)";
        case Red: return "Road 2(Clone)";
        case Yellow: return "Road 3(Clone)";
        default: return nullptr;
    }
}
}  // namespace

// Returns false and leaves out untouched for a difficulty without an entry, so the caller must not
// read it then. Difficulty 2, for example, gives 12 cars and 60 seconds.
bool LevelManager_MatchColour::DealFor(int difficulty, Deal& out) {
    switch (difficulty) {
        case 1: out = {6, 45}; return true;
        case 2: out = {12, 60}; return true;
        case 3:
        case 4: out = {24, 95}; return true;
        default: return false;
    }
}

// Null means an unknown colour. A known colour can still point to an empty prefab, so DrawTrail
// tests both the pointer and the prefab.
const Prefab* LevelManager_MatchColour::TrailTemplate(int colour) const {
    switch (colour) {
        case Blue: return &BlueRoad;
        case Pink: return &PinkRoad;
        case Red: return &RedRoad;
        case Yellow: return &YellowRoad;
        default: return nullptr;
    }
}

void LevelManager_MatchColour::Start() {
    // The base start sets the clock, which the tutorial keeps still.
    LevelManager::Start();
    // Without a template CheckForSpawns skips every lane, CarsToSpawn never falls and the level
    // cannot complete, hence the error at startup.
    if (!CarTemplate) Log::Error("LevelManager_MatchColour: no car template; no car can be dealt");
    if (Lanes.empty()) Log::Error("LevelManager_MatchColour: no lanes to deal the cars to");
    for (auto& lane : Lanes)
        if (!lane || !lane->GetComponent<MatchColour_Lane>()) Log::Error("LevelManager_MatchColour: a lane of the deal is not a lane");
    // The tutorial returns before the difficulty is read, so it plays the scene's own number of
    // cars and leaves the Gameplay objects as they are.
    if (TutorialDue()) {
        useTimer = false;
        Widgets::Show(Tutorial.get(), true);
        StartRoutine(TutorialProcess());
        return;
    }
    Difficulty = Slot().difficulty;
    for (auto& o : Gameplay) Widgets::Show(o.get(), true);
    if (Deal deal; DealFor(Difficulty, deal)) {
        CarsToSpawn = deal.cars;
        OverallTime = deal.seconds;
    }
    // Taken after the deal is chosen, because the counter and the matched sum in Update measure
    // against this total.
    OverallCars = CarsToSpawn;
    StartRoutine(ShowYourTurnText());
    // The base start ran before the deal could change OverallTime, so the clock is set again here.
    currentTime = OverallTime;
}

Routine LevelManager_MatchColour::ShowYourTurnText() {
    Widgets::Show(YourTurnText.get(), true);
    co_await WaitSeconds{3.1f};
    Widgets::Show(YourTurnText.get(), false);
}

void LevelManager_MatchColour::Update() {
    LevelManager::Update();
    auto* car = selectedCar ? selectedCar->GetComponent<MatchColour_Car>() : nullptr;
    if (car && !car->isMoving && endPointTest)
        DrawTrail(Vector2(selectedCar->transform.Position()), Vector2(endPointTest->transform.Position()));
    // The finger let go: the trail goes and the road's sign slides back to its entrance.
    if (!selectedCar && curHighlightedRoad) {
        // Dropping the old end point keeps a later tap from being judged against it in ReleaseCar.
        // The sign goes to world x 0 because a lane starts at -10 and its road lies 10 further
        // along.
        endPointTest.reset();
        if (auto* road = curHighlightedRoad->GetComponent<MatchColour_Road>(); road && road->Mask) {
            Vector3 at = road->Mask->transform.Position();
            road->Mask->transform.SetPosition({0, at.y, at.z});
        }
        if (currentTrail) Destroy(*currentTrail);
    }
    // Completion is tested only once nothing is left to deal, as Cars is also empty before the
    // first deal. The newComplete flag makes the closing routine start once, though the condition
    // stays true.
    if (CarsToSpawn > 0) {
        CheckForSpawns();
    } else if (Cars.empty() && !newComplete) {
        newComplete = true;
        useTimer = false;
        StartRoutine(WaitToComplete());
    }
    Timer();
    // The clock stays at or below zero afterwards, so complete limits the timeout to a single run.
    // Clearing selectedCar ends a drag still in progress.
    if (currentTime <= 0 && !complete) {
        selectedCar.reset();
        complete = true;
        Widgets::Show(CarsToMatch.get(), false);
        StartRoutine(ShowEndofTimerText());
        if (!SoundManager::SfxMuted() && !failSound) {
            failSound = true;
            PlayOnce(GetComponent<AudioSource>(), FailSFX);
        }
    }
    // The counter changes only when a car is dealt or sent; writing it then keeps frames free of work.
    const int matched = OverallCars - CarsToSpawn - static_cast<int>(Cars.size());
    if (CarCount && (matched != shownMatched || OverallCars != shownOverall)) {
        shownMatched = matched;
        shownOverall = OverallCars;
        Widgets::SetText(CarCount.get(), std::to_string(matched) + "/" + std::to_string(OverallCars));
    }
}

void LevelManager_MatchColour::Timer() {
    LevelManager::Timer();
    ReferenceManager* refs = ReferenceManager::Main();
    bool tryAgainShown = refs && refs->TryAgainScreen && refs->TryAgainScreen->activeInHierarchy();
    if (currentTime <= 0 && !tryAgainShown) {
        Widgets::Show(TutorialHand.get(), false);
        Widgets::Show(TutorialMask.get(), false);
        Widgets::Show(TutorialCar.get(), false);
    }
}

// Deals at most one car to each lane per call, and Update calls it each frame until none are left.
// With 6 cars and four lanes, the first pass deals 4 and the second gives one each to the first
// two lanes.
void LevelManager_MatchColour::CheckForSpawns() {
    for (auto& lane : Lanes) {
        if (CarsToSpawn <= 0) return;
        auto* l = lane ? lane->GetComponent<MatchColour_Lane>() : nullptr;
        if (!l || !CarTemplate) continue;
        SpawnNewCar(*lane);
        l->StartRoutine(l->FirstSpawnMove());
    }
}

// Adding to Cars and lowering CarsToSpawn belong together: one without the other would shift the
// matched count. Despite its name, thisRoad receives the lane the car waits in.
void LevelManager_MatchColour::SpawnNewCar(SceneObject& Lane) {
    auto* lane = Lane.GetComponent<MatchColour_Lane>();
    if (!lane || !CarTemplate) return;
    SceneObject& car = Instantiate(CarTemplate, &Lane.transform);
    if (auto* c = car.GetComponent<MatchColour_Car>()) {
        c->LaneID = lane->LaneID;
        c->thisRoad = Lane;
    }
    lane->AddToLaneQueue(car);
    Cars.emplace_back(car);
    CarsToSpawn -= 1;
}

void LevelManager_MatchColour::AssignSelectedCar(SceneObject& go) { selectedCar = go; }

void LevelManager_MatchColour::UnAssignSelectedCar() { selectedCar.reset(); }

void LevelManager_MatchColour::DrawTrail(Vector2 startPos, Vector2 EndPoint) {
    // The measured angle has no sign, so the sign comes from whether the car is below the end
    // point. The strip's pivot is its right end, at the car, so its x axis must point from the end
    // point back to the car. A car at (-3, 0) and an end point at (0, 3) give the vector (-3, -3)
    // and -135 degrees.
    const float s = startPos.y < EndPoint.y ? -1.0f : 1.0f;
    angle = s * UnsignedAngle({1, 0}, startPos - EndPoint);
    const float d = Vector2::Distance(startPos, EndPoint);
    auto* car = selectedCar ? selectedCar->GetComponent<MatchColour_Car>() : nullptr;
    if (car) {
        const char* name = TrailName(car->carColour);
        Transform* trail = name ? car->transform().Find(name) : nullptr;
        const Prefab* trailTemplate = TrailTemplate(car->carColour);
        if (trail) {
            // The car kept its trail from an earlier try: that is the one to draw.
            currentTrail = trail->sceneObject();
        } else if (trailTemplate && *trailTemplate) {
            float z = car->transform().Position().z;
            currentTrail = Instantiate(*trailTemplate, &car->transform(), {startPos.x, startPos.y, z});
        }
    }
    if (!currentTrail) return;
    // Changing the sliced size rather than the scale lengthens the strip without stretching its
    // end caps.
    if (auto* renderer = currentTrail->GetComponent<SpriteRenderer>()) renderer->size = {d, 0.8f};
    currentTrail->transform.SetRotation(angle);
}

void LevelManager_MatchColour::ReleaseCar(SceneObject& car) {
    auto* c = car.GetComponent<MatchColour_Car>();
    auto* road = curHighlightedRoad ? curHighlightedRoad->GetComponent<MatchColour_Road>() : nullptr;
    // A drop counts on a road of the car's colour that the trail reached; a tap with no trail
    // drawn has no end point to drive to.
    if (c && !c->isMoving && road && road->roadColour == c->carColour && endPointTest) {
        Log::Info("CORRECT ROAD!");
        // Sending the last car stops the clock at the drop itself.
        if (Cars.size() == 1 && Cars.front() == &car) useTimer = false;
        CorrectRoad(car, *curHighlightedRoad, Vector2(car.transform.Position()), Vector2(endPointTest->transform.Position()));
        std::erase_if(Cars, [&car](const Ref<SceneObject>& o) { return o == &car; });
        if (!SoundManager::SfxMuted()) PlayOnce(car.GetComponent<AudioSource>(), c->EngineLoop);
    } else {
        Log::Info("WRONG ROAD!");
        // Any failed drop lands here, even a tap that reached no road, and it costs the
        // achievement CompleteLevel grants for a round without mistakes.
        noWrongSelections = false;
        if (!SoundManager::SfxMuted() && c) PlayOnce(car.GetComponent<AudioSource>(), c->WrongRoad);
    }
    selectedCar.reset();
}

// Replaces the dragged trail with a finished road of the same length and angle, then sends the car
// off. The target lane is the one holding the road, while the car's own lane is the one it queued
// in; the two may differ.
void LevelManager_MatchColour::CorrectRoad(SceneObject& curCar, SceneObject& curLane, Vector2 StartPoint, Vector2 /*EndPoint*/) {
    float width = 0;
    if (currentTrail)
        if (auto* trail = currentTrail->GetComponent<SpriteRenderer>()) width = trail->size.x;
    if (RealRoad) {
        SceneObject& built = Instantiate(RealRoad, &curLane.transform, {StartPoint.x, StartPoint.y, curLane.transform.Position().z}, angle);
        if (auto* renderer = built.GetComponent<SpriteRenderer>()) renderer->size = {width, 1.3f};
        mainRoad = built;
        MainRoads.emplace_back(built);
        // Only the newest finished road stays.
        Ref<SceneObject> oldest = MainRoads.front();
        MainRoads.erase(MainRoads.begin());
        if (oldest) Destroy(*oldest);
    }
    auto* car = curCar.GetComponent<MatchColour_Car>();
    if (!car) return;
    MatchColour_Lane* target = curLane.GetComponentInParent<MatchColour_Lane>();
    car->correctLane = target;
    car->firstTarget = target && !target->LanePoints.empty() ? target->LanePoints.front() : Ref<SceneObject>();
    if (!car->firstTarget) Log::Error("LevelManager_MatchColour: the road \"{}\" leads to no lane waypoint", curLane.name());
    car->MoveCar();
    if (MatchColour_Lane* own = curCar.GetComponentInParent<MatchColour_Lane>()) {
        own->RemoveFromLane();
        own->StartRoutine(own->MoveCars());
    }
}

Routine LevelManager_MatchColour::WaitToComplete() {
    if (!TutorialDue()) StartRoutine(ShowText());
    if (LoseText && LoseText->activeSelf()) LoseText->SetActive(false);
    co_await WaitSeconds{3.1f};
    CompleteLevel(5);
}

// In the tutorial this only hides the timer, so no achievement, completion or unlock follows.
// Otherwise the half-time flag needs more than half the clock left, such as over 30 of 60.
void LevelManager_MatchColour::CompleteLevel(int stars) {
    Widgets::Show(thisTimer.get(), false);
    if (TutorialDue()) return;
    if (AchievementsManager* am = AchievementsManager::instance) {
        if (currentTime > OverallTime * 0.5f) am->colourMatch_HalfTime = true;
        if (noWrongSelections) am->colourMatch_AlwaysRight = true;
    }
    Widgets::Show(CarsToMatch.get(), false);
    LevelManager::CompleteLevel(stars);
    UnlockNextDifficulty();
}

// Counted from the start, the captions appear at 1, 5 and 11 seconds and the popup at 15. The hand
// is a child of TutorialCar, so it is seen only once that object is active as well.
Routine LevelManager_MatchColour::TutorialProcess() {
    co_await WaitSeconds{1};
    Widgets::Show(TutText1.get(), true);
    SceneKit::Say(*this, Line1, 0.75f);
    Widgets::Show(TutorialHand.get(), true);
    Widgets::Show(TutorialMask.get(), true);
    Widgets::Show(TutorialCar.get(), true);
    SceneKit::Say(*this, Line2, 7);
    co_await WaitSeconds{4};
    Widgets::Show(TutText1.get(), false);
    Widgets::Show(TutText2.get(), true);
    co_await WaitSeconds{6};
    Widgets::Show(TutText1.get(), false);
    Widgets::Show(TutText2.get(), false);
    Widgets::Show(TutText3.get(), true);
    co_await WaitSeconds{4};
    Widgets::Show(TutorialPopup.get(), true);
}
