#pragma once
// A numbered obstacle of the course. Only the next one in order is live: the car touching it
// scores a point, lights the one after it and flips the objects it names (the arrows to it and
// from it), and it goes away half a second later.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

class DT_Obstacle : public Component {
public:
    Ref<SceneObject> ParticleSystem1, ParticleSystem2;
    std::vector<Ref<SceneObject>> obstaclesToDestroy;

    // Makes it live: its collider on and its pictures at full colour.
    void Activate();
    Routine ObstacleComplete();

private:
    // The car can touch it again before it goes; it counts once.
    bool completing = false;
};
