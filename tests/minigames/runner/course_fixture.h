#pragma once
// A bare course for the movers, spawners and background layers: the object named "Level" with a
// runner controller that only holds the speed (left disabled, so it runs no level of its own),
// ground boxes on the "Ground" layer, and small templates.
#include <string>

#include "engine/harness.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_object.h"
#include "minigames/runner/level_manager_runner.h"
#include "minigames/runner/moving_platform.h"

struct CourseFixture {
    Harness h;
    LevelManager_Runner* level = nullptr;

    explicit CourseFixture(float speed = 10) {
        Log::SetConsole(false);
        level = &SceneObject::Create("Level").AddComponent<LevelManager_Runner>();
        level->SetEnabled(false);
        level->GameSpeed = speed;
    }

    static SceneObject& Ground(const std::string& name, Vector2 at, Vector2 size, const char* layer = "Ground") {
        SceneObject& g = SceneObject::Create(name);
        g.transform.localPosition = at;
        g.SetLayer(Layers::NameToLayer(layer));
        g.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = size});
        return g;
    }

    // A template of a scrolling thing: a mover, and a box of the given width.
    static Prefab Mover(const std::string& name, float width = 1, float killX = -50) {
        return Prefab{name, [width, killX](SceneObject& root) {
                          root.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {width, 1}, .isTrigger = true});
                          root.AddComponent<MovingPlatform>().xKillPosition = killX;
                      }};
    }
};
