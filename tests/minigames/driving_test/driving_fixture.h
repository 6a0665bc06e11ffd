#pragma once
// A small stretch of course on the real physics: the police car at the origin facing down (its
// nose is its local -y), the level controller it belongs to, the shared level screens, and
// helpers that put cones, checkpoints, obstacles, stars and a finish line in its way. The finger
// drives it through the Harness; the camera stays put so world points stay on the same pixels.
#include <functional>
#include <string>
#include <vector>

#include "core/level_scene.h"
#include "core/scene_kit.h"
#include "engine/audio_source.h"
#include "engine/audio_system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene_manager.h"
#include "minigames/driving_test/checkpoint.h"
#include "minigames/driving_test/dt_car.h"
#include "minigames/driving_test/dt_obstacle.h"
#include "minigames/driving_test/level_manager_driving_test.h"
#include "minigames/driving_test/police_car.h"
#include "tests/core/core_fixture.h"

struct DrivingFixture : CoreFixture {
    using Extra = std::function<void(DrivingFixture&)>;
    LevelManager_DrivingTest* level = nullptr;
    DT_Car* car = nullptr;

    explicit DrivingFixture(Extra extra = {}, std::string sceneName = "Driving Fixture", bool tutorial = false) {
        Boot();
        gm().Lvl9_tutorialMode = tutorial;
        SceneCatalogue::Register(sceneName, [this, extra] {
            level = &SceneKit::BeginLevel<LevelManager_DrivingTest>(ActivityId::DrivingTest).level;
            level->useTimer = false;
            SceneObject& levelObj = level->sceneObject();
            car = &PoliceCar::Build(levelObj, {});
            level->player = car->sceneObject();
            SceneObject& popup = SceneObject::Create("CrashPopup");
            popup.SetActive(false);
            car->CrashPopup = popup;
            SceneObject::Create("Course", levelObj);
            if (extra) extra(*this);
        });
        h.LoadScene(sceneName);
        h.Step(2);
    }
    // Another run: the scene is built afresh, the progress singleton stays.
    void Rerun() {
        h.LoadScene(SceneManager::ActiveSceneName());
        h.Step(2);
    }

    static SceneObject& Solid(const char* name, Vector2 at, Vector2 size, bool trigger = false) {
        SceneObject& o = SceneObject::Create(name);
        o.transform.localPosition = at;
        o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = size, .isTrigger = trigger});
        o.AddComponent<SpriteRenderer>();
        return o;
    }
    static SceneObject& Cone(Vector2 at) { return Solid("RoadCone", at, {0.8f, 0.8f}); }
    // A trigger line across the way, facing along it; its barrier closes the road behind.
    static Checkpoint& CheckpointAt(Vector2 at, float rotation) {
        SceneObject& o = Solid("Checkpoint", at, {4, 0.4f}, true);
        o.transform.localRotation = rotation;
        auto& c = o.AddComponent<Checkpoint>();
        SceneObject& blockade = Solid("Blockade", at + Vector2{0, 3}, {4, 0.4f});
        blockade.SetActive(false);
        c.BlockadeToEnable = blockade;
        return c;
    }
    // Obstacles in order; all but the first start switched off and greyed.
    std::vector<DT_Obstacle*> Obstacles(const std::vector<Vector2>& at) {
        std::vector<DT_Obstacle*> out;
        for (size_t i = 0; i < at.size(); ++i) {
            SceneObject& o = Solid("Obstacle", at[i], {3, 0.4f});
            auto& obstacle = o.AddComponent<DT_Obstacle>();
            if (i > 0) {
                o.GetComponent<BoxCollider2D>()->SetEnabled(false);
                o.GetComponent<SpriteRenderer>()->color = Color{0.5f, 0.5f, 0.5f, 0.5f};
            }
            level->Obstacles.emplace_back(o);
            out.push_back(&obstacle);
        }
        level->scoreToComplete = static_cast<int>(at.size());
        return out;
    }

    Vector2 CarAt() const { return car->transform().Position(); }
    // The finger down at a world point, held for a while.
    void Hold(Vector2 world, float seconds) {
        h.PressWorld(world);
        h.Advance(seconds);
    }
    void Lift() { h.Release(); }
    bool Shown(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
};
