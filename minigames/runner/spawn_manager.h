#pragma once
// Pooled objects spawned at a point off the right of the screen, on whatever ground is below it:
// the stars (SpawnManager) and the obstacles (ObstacleSpawner, which stops near the end of a run).
// Each kind has a weight; a kind may be barred from coming twice in a row or limited to once a
// run. Every copy is made when the scene starts, so a run never allocates one.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

// One kind of spawnable object; its template's name names the kind (copies are named after it).
struct SpawnObjects {
    Prefab objectTemplate;
    Vector3 spawnRotation;  // Euler angles in degrees
    int spawnWeight = 1;
    bool onePerGame = false;
    bool repeatable = true;
    int objectsInPool = 1;
    float heightOffGround = 0;  // carried, not used for placing
};

class SpawnManager : public Component {
public:
    std::vector<SpawnObjects> objectsSpawn;
    Ref<SceneObject> objectParent;
    Ref<SceneObject> spawnPoint;
    Vector2 minMaxSpawnDelays;  // seconds between spawns, x = least, y = most
    std::vector<Ref<SceneObject>> objectPool;
    RoutineHandle spawnRoutine;
    int lastSpawn = -1;  // index in objectsSpawn of the kind spawned last; -1 for none
    std::vector<int> weightsList;

    void Start() override;
    void StartObjectSpawn();
    // Stops spawning and hides every pooled object (not used by the game's scenes).
    void StopObjectSpawn();
    virtual void DisableAllObjects();
    virtual void SpawnObject();
    virtual void PickObjectToSpawn(Vector3 spawnPosition);

protected:
    Vector3 SpawnPointPosition() const;

private:
    Routine SpawnRoutine();
    bool HiddenCopyOfAWeightedKind() const;
};

class ObstacleSpawner : public SpawnManager {
public:
    bool Spawning = false;
    float heightOffGround = 1;
    void SpawnObject() override;
};

struct Helpers {
    // Where the first "Ground" collider below the point is (z kept), or the zero vector.
    static Vector3 CalculateSpawnHeight(Vector3 spawnPoint, bool spawnOnFloatingPlatforms);
    static bool CheckObjectNotColliding(Vector3 objectPosition);
};
