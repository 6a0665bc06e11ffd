/*
 * Builds a parking level in code and drives it with the finger, so that tests can set the
 * difficulty, the bays and the score. The constructor boots the core, writes the mode into the
 * game manager, registers a scene builder and loads that scene, and the builder fills in the
 * pointers the tests use. Objective gives the bay to aim for, DriveInto steers the car there, and
 * ParkOne joins the two. Both driving helpers judge success by a rise in curScore.
 */
#pragma once
// A small car park on the real physics: a row of bays below the entrance, the police car at the
// entrance, the progress bar with its star marks and numbers, the two pickups, and the shared
// level screens. The finger drives the car into a bay through the Harness.
#include <string>
#include <vector>

#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "engine/audio_source.h"
#include "engine/audio_system.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/driving_test/police_car.h"
#include "minigames/parking/level_manager_parking.h"
#include "minigames/parking/parking_car.h"
#include "minigames/parking/parking_parking_space.h"
#include "tests/core/core_fixture.h"

// Defaults give an ordinary first-difficulty round, so a test names just the fields it changes, as
// in {.bays = 0}.
struct ParkingMode {
    int difficulty = 1;
    int curMax = 1;
    // The value the scene starts with. The level puts its own in place by difficulty, so 3 here
    // still becomes 6 on difficulty 2.
    int maxScore = 3;
    bool tutorial = false;
    int bays = 7;
};

struct ParkingFixture : CoreFixture {
    static constexpr float kBayY = -2;
    // These pointers are set while the scene is being built and belong to its objects, so they are
    // valid only as long as that scene is loaded.
    LevelManager_Parking* level = nullptr;
    DT_Car* car = nullptr;
    Parking_Car* parking = nullptr;
    std::vector<Parking_ParkingSpace*> bays;

    explicit ParkingFixture(ParkingMode mode = {}) {
        Boot();
        // The mode has to be in place before LoadScene, because the level takes its difficulty and
        // tutorial setting from here as it opens.
        gm().Lvl10_Difficulty = mode.difficulty;
        gm().Lvl10_curMaxDifficulty = mode.curMax;
        gm().Lvl10_tutorialMode = mode.tutorial;
        // The builder copies mode but holds this as a bare pointer, so it may run only while the
        // fixture exists.
        SceneCatalogue::Register(Activities::Get(ActivityId::Parking).scene, [this, mode] {
            level = &SceneKit::BeginLevel<LevelManager_Parking>(ActivityId::Parking).level;
            SceneObject& levelObj = level->sceneObject();
            level->TimerCompletesMinigame = true;
            // Two minutes leave room for several drives. Tests about running out of time lower
            // currentTime themselves.
            level->OverallTime = 120;
            level->maxScore = mode.maxScore;
            level->FailSFX = TestClip("Fail");
            SceneObject& game = SceneObject::Create("CarPark", levelObj);
            car = &PoliceCar::Build(game, {.name = "PlayerCar", .at = Parking_Car::kEntrance, .boostEffectFirst = false});
            parking = &car->sceneObject().AddComponent<Parking_Car>();
            parking->CarSprites = {Sprite::Load("vehicles/police_van_top"), Sprite::Load("vehicles/police_traffic_top")};
            parking->CorrectSFX = TestClip("Correct");
            level->PlayerCar = car->sceneObject();
            SceneObject& popup = SceneObject::Create("CrashPopup");
            // Hidden from the start, so seeing it later means that a crash has shown it.
            popup.SetActive(false);
            car->CrashPopup = popup;
            for (int i = 0; i < mode.bays; ++i) {
                SceneObject& bay = SceneObject::Create("Bay", game);
                // Bays stand 2.5 apart from x = -7.5. Seven end at 7.5, and thirteen run on to
                // 22.5. At 1.6 wide they leave gaps of 0.9, so a finger just beside one bay is not
                // on the next.
                bay.transform.localPosition = {-7.5f + 2.5f * static_cast<float>(i), kBayY, 0};
                bay.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.6f, 2.4f}, .isTrigger = true});
                bay.AddComponent<AudioSource>();
                // The order of creation matters: the highlight becomes child 0 and the parked car
                // child 1, and the tests reach them by those indexes.
                SceneObject::Create("Highlight", bay).AddComponent<SpriteRenderer>();
                SceneObject& parked = SceneObject::Create("ParkedCar", bay);
                parked.SetTag("ParkingCollision");
                parked.AddComponent<SpriteRenderer>();
                // Unlike the bay's trigger this box is solid, so an occupied bay is something the
                // car can crash into.
                parked.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1, 1.8f}});
                auto& space = bay.AddComponent<Parking_ParkingSpace>();
                space.PossibleCars = {Sprite::Load("vehicles/car_red_top")};
                level->ParkingSpaces.emplace_back(bay);
                bays.push_back(&space);
            }
            SceneObject& hud = SceneKit::UICanvas("ParkingHUD");
            level->ProgressBar = SceneKit::Bar(hud, "ProgressBack", "ProgressBar", "ui/rank_bar_back", "ui/rank_bar_fill", {0, 400});
            SceneObject& numbers = SceneKit::Element(hud, "Numbers", {}, true, {0, 330}, {700, 60});
            numbers.AddComponent<HorizontalLayoutGroup>();
            // Thirteen labels, 0 to 12, are enough for the largest round of 12 cars. Shorter
            // rounds show fewer of them.
            for (int n = 0; n <= 12; ++n)
                level->Numbers.emplace_back(SceneKit::Label(numbers, std::to_string(n), std::to_string(n), true, {}, 30, {19.5f, 50}));
            level->StarsCounter = SceneKit::Element(hud, "StarsCounter", {}, true, {0, 460}, {400, 80});
            for (auto* mark : {&level->FirstStarParticles, &level->SecondStarParticles, &level->ThirdStarParticles}) {
                SceneObject& o = SceneObject::Create("Sparkle");
                o.SetActive(false);
                *mark = o;
            }
            for (auto [ref, name] : {std::pair{&level->DoubleStars, "DoubleStarsPowerupParking"},
                                     std::pair{&level->TripleStars, "TripleStarsPowerupParking"}}) {
                SceneObject& pickup = SceneObject::Create(name, game);
                // Both pickups share one spot above the bays, which works because a round brings
                // out one of them at most.
                pickup.transform.localPosition = {6, 2.5f, 0};
                pickup.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {0.8f, 0.8f}});
                pickup.SetActive(false);
                *ref = pickup;
            }
            level->thisTimer = SceneObject::Find("TimerBar");
        });
        h.LoadScene(Activities::Get(ActivityId::Parking).scene);
        // After these frames the first objective has been chosen, so a test can call Objective
        // straight away.
        h.Step(2);
    }

    // Null when no bay has been chosen, as in a scene with no bays, so callers check before using
    // it.
    Parking_ParkingSpace* Objective() const {
        return level->ThisParkingSpace ? level->ThisParkingSpace->GetComponent<Parking_ParkingSpace>() : nullptr;
    }
    Vector2 CarAt() const { return car->transform().Position(); }
    static Vector2 At(const Component& c) { return c.transform().Position(); }
    // Drives in above the bay, then down into it to a point `offset` from its middle, and holds
    // the finger there for a while (the car comes to rest under it) or until a car is parked.
    void DriveInto(const Parking_ParkingSpace& bay, Vector2 offset = {}, float hold = 4) {
        Vector2 target = At(bay) + offset;
        const int before = level->curScore;
        // The finger first goes to y = 1.2, level with the target. The bays reach up to -2 + 1.2 =
        // -0.8, so the car crosses two units above them and then comes straight down, clear of the
        // cars parked on either side.
        h.PressWorld({target.x, 1.2f});
        h.RunUntil([&] { return Vector2::Distance(CarAt(), {target.x, 1.2f}) < 0.2f; }, 4);
        h.DragToWorld(target, 0.3f);
        // Stops at the first rise in score, since a parked car goes back to the entrance and a
        // finger still held would be steering the next one.
        h.RunUntil([&] { return level->curScore > before; }, hold);
        h.Release();
    }
    // Parks the car in the highlighted bay; true once the score has gone up.
    bool ParkOne() {
        // Without an objective nothing is driven, the score stays as it was and the result is
        // false.
        int before = level->curScore;
        if (Parking_ParkingSpace* bay = Objective()) DriveInto(*bay);
        return level->curScore > before;
    }
    // An empty reference counts as not shown, and so does an object whose parent is switched off.
    bool Shown(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
};
