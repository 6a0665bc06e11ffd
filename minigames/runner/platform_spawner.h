#pragma once
// The floor of the chase: a few platforms laid at the start, then pooled copies laid one after
// another off the right of the screen as the last one scrolls in, each overlapping the one before
// so the floor is continuous, except that every few platforms a gap opens. The platforms' upper
// sprites vary their look.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/sprite.h"

class BoxCollider2D;
class SpriteRenderer;

class PlatformSpawner : public Component {
public:
    static constexpr int kPoolSize = 7;

    std::vector<Ref<SceneObject>> startingPlatforms;
    // Carries a box collider, a sprite and a MovingPlatform.
    Prefab standardTemplate;
    std::vector<Ref<SceneObject>> standardPool;
    Ref<SceneObject> lastPlatformTransform;
    Ref<BoxCollider2D> lastPlatformCollider;
    float nextSpawnDistance = -0.2f;
    float nextSpawnHeight = 1.8f;
    Vector3 gap;
    int minGapFrequency = 3, maxGapFrequency = 6;
    Vector2 minMaxStandardGapSize{4, 5};
    int nextGapInPlatforms = 0;
    int gapCounter = 0;
    std::vector<Ref<SpriteRenderer>> allPlatformRenderers;
    // Cleared for the last stretch of a run, which is solid ground: the controls are gone by
    // then and a gap would be a fall the child cannot jump.
    bool gapsAllowed = true;

    void Start() override;
    void Update() override { CheckSpawn(); }
    virtual void CheckSpawn();
    // The first hidden pooled platform, made active; nullptr when all are out.
    virtual SceneObject* Spawn();
    virtual void DistanceSpawn();

    // Lays the starting platforms side by side from x = -25 (not used by the game's scenes).
    void SpawnStartingPlatforms();
    void GetAllPlatformRenderers();

private:
    bool reportedBroken = false;
};

// A platform's upper sprite, picked at random from the list when it first shows.
class RandUpperPlatSelector : public Component {
public:
    std::vector<SpritePtr> UpperPlatforms;
    void Start() override;
};
