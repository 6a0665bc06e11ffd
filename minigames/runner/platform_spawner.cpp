/*
 * Lays the floor from a fixed pool of hidden copies. Each frame CheckSpawn looks at the last
 * platform laid; once that is left of x = 7 it settles the distance, and DistanceSpawn places a
 * copy after it and makes it the new last one. The last platform and its collider must therefore
 * be set before the first check.
 */
#include "minigames/runner/platform_spawner.h"

#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/runner/moving_platform.h"

namespace {
float Width(const BoxCollider2D* box) { return box ? box->size().x : 0.0f; }
}  // namespace

void PlatformSpawner::Start() {
    for (auto& p : startingPlatforms)
        if (p)
            if (auto* r = p->GetComponent<SpriteRenderer>()) allPlatformRenderers.emplace_back(r);
    if (!standardTemplate) Log::Error("PlatformSpawner: \"{}\" has no platform template, so no floor is laid", name());
    for (int i = 0; i < kPoolSize && standardTemplate; ++i) {
        SceneObject& copy = Instantiate(standardTemplate, &transform());
        copy.SetActive(false);
        standardPool.emplace_back(copy);
        if (auto* r = copy.GetComponent<SpriteRenderer>()) allPlatformRenderers.emplace_back(r);
    }
    nextGapInPlatforms = Random::Range(minGapFrequency, maxGapFrequency);
}

void PlatformSpawner::CheckSpawn() {
    if (!lastPlatformTransform || !lastPlatformCollider) {
        if (!reportedBroken) Log::Error("PlatformSpawner: \"{}\" has no last platform to lay the next one after", name());
        reportedBroken = true;
        return;
    }
    if (!(lastPlatformTransform->transform.localPosition.x < 7)) return;
    nextSpawnDistance = -0.2f;
    nextSpawnHeight = 1.8f;
    // With nextGapInPlatforms at 4, four platforms join up and the fifth opens a gap; the counter
    // then restarts at 1, so every fourth one after that does. It also restarts while gaps are
    // off.
    if (gapCounter >= nextGapInPlatforms) {
        gapCounter = 0;
        if (gapsAllowed) nextSpawnDistance = Random::Range(minMaxStandardGapSize.x, minMaxStandardGapSize.y);
    }
    gapCounter += 1;
    DistanceSpawn();
}

SceneObject* PlatformSpawner::Spawn() {
    for (auto& p : standardPool)
        if (p && !p->activeSelf()) {
            p->SetActive(true);
            return p.get();
        }
    return nullptr;
}

void PlatformSpawner::DistanceSpawn() {
    SceneObject* platform = Spawn();
    // With the whole pool out, the last platform stays as it was, so the next frame tries again.
    if (!platform) return;
    auto* box = platform->GetComponent<BoxCollider2D>();
    // With the last platform at 6.9 and both boxes 10 wide, x is 6.9 + 5 + 5 - 2 = 14.9. The usual
    // -0.2 then makes an overlap of 2.2, while a distance of 4.5 leaves an opening of 2.5.
    const float x = lastPlatformTransform->transform.localPosition.x + Width(lastPlatformCollider.get()) / 2 + Width(box) / 2 - 2;
    platform->transform.localPosition = {x, 0, 0};
    gap = {nextSpawnDistance, nextSpawnHeight, 0};
    // Platforms are never turned, so their own axes are the spawner's.
    platform->transform.localPosition += gap;
    if (auto* mover = platform->GetComponent<MovingPlatform>()) mover->Move();
    lastPlatformTransform = platform;
    lastPlatformCollider = box;
}

void PlatformSpawner::SpawnStartingPlatforms() {
    for (auto* child : transform().Children()) child->sceneObject().SetActive(false);
    const float step =
        startingPlatforms.empty() || !startingPlatforms[0] ? 0.0f : Width(startingPlatforms[0]->GetComponent<BoxCollider2D>()) - 0.1f;
    float x = -25;
    for (auto& p : startingPlatforms) {
        if (!p) continue;
        p->transform.localPosition = {x, 1.8f, 0};
        p->SetActive(true);
        x -= step;
    }
    // Platforms were laid leftwards, so the first in the list is the rightmost and the next one
    // must follow it.
    if (!startingPlatforms.empty() && startingPlatforms[0]) {
        lastPlatformTransform = startingPlatforms[0];
        lastPlatformCollider = startingPlatforms[0]->GetComponent<BoxCollider2D>();
    }
}

void PlatformSpawner::GetAllPlatformRenderers() {
    allPlatformRenderers.clear();
    // Hidden objects are included, so pooled copies waiting their turn are listed too.
    for (auto* r : sceneObject().GetComponentsInChildren<SpriteRenderer>(true)) allPlatformRenderers.emplace_back(r);
}

void RandUpperPlatSelector::Start() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || UpperPlatforms.empty()) return;
    renderer->sprite = UpperPlatforms[static_cast<size_t>(Random::Range(0, static_cast<int>(UpperPlatforms.size())))];
}
