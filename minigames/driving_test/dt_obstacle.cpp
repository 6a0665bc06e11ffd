/*
 * Switches an obstacle on when its turn comes and handles the car passing it. Passing adds to the
 * level's score, finds this obstacle in the level's Obstacles list and activates the entry after
 * it, so the order of that list is the order of the course.
 */
#include "minigames/driving_test/dt_obstacle.h"

#include <algorithm>

#include "core/reference_manager.h"
#include "core/widgets.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/driving_test/level_manager_driving_test.h"

void DT_Obstacle::Activate() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(true);
    for (auto* sprite : sceneObject().GetComponentsInChildren<SpriteRenderer>(true)) sprite->color = Color::White();
}

Routine DT_Obstacle::ObstacleComplete() {
    // Set before the wait below, so a second call during the half second leaves without scoring or
    // flipping anything again.
    if (completing) co_return;
    completing = true;
    ReferenceManager* refs = ReferenceManager::Main();
    auto* level = refs && refs->Level ? refs->Level->GetComponent<LevelManager_DrivingTest>() : nullptr;
    if (level) {
        level->AddScore();
        auto& list = level->Obstacles;
        auto at = std::find_if(list.begin(), list.end(), [this](const Ref<SceneObject>& o) { return o.get() == &sceneObject(); });
        // The last obstacle has no entry after it: nothing is lit and nothing is logged.
        if (at == list.end()) Log::Error("DT_Obstacle: \"{}\" is not in the level's Obstacles; no next obstacle lit", sceneObject().name());
        else if (at + 1 != list.end() && *(at + 1))
            if (auto* next = (*(at + 1))->GetComponent<DT_Obstacle>()) next->Activate();
    }
    Widgets::Show(ParticleSystem1.get(), true);
    Widgets::Show(ParticleSystem2.get(), true);
    for (auto& o : obstaclesToDestroy) {
        if (!o) continue;
        // What is showing goes off and what is switched off itself comes on; an object hidden
        // merely by an inactive parent is left as it is.
        if (o->activeInHierarchy()) o->SetActive(false);
        else if (!o->activeSelf()) o->SetActive(true);
    }
    co_await WaitSeconds{0.5f};
    sceneObject().SetActive(false);
}
