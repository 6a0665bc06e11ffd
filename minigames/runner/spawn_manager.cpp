/*
 * Keeps a pool of hidden copies of the spawnable kinds and, at random intervals, shows one of them
 * on the ground below a spawn point. Start fills the pool and calls StartObjectSpawn, which turns
 * the weights into a list to draw from and starts the routine. The routine calls SpawnObject,
 * which finds the ground and hands the place to PickObjectToSpawn. A copy's active flag is the
 * pool's bookkeeping: hidden means free, so hiding a copy is enough to return it.
 */
#include "minigames/runner/spawn_manager.h"

#include "engine/layers.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"

namespace {
bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

void SpawnManager::Start() {
    Transform* parent = objectParent ? &objectParent->transform : nullptr;
    for (auto& kind : objectsSpawn) {
        if (!kind.objectTemplate) {
            Log::Error("SpawnManager: \"{}\" has a kind without a template", name());
            continue;
        }
        for (int i = 0; i < kind.objectsInPool; ++i) {
            SceneObject& copy = Instantiate(kind.objectTemplate, parent, {}, kind.spawnRotation.z);
            copy.SetActive(false);
            objectPool.emplace_back(copy);
        }
    }
    StartObjectSpawn();
}

// Rebuilding the list brings back once-a-run kinds taken out of it earlier. The handle is
// overwritten here, so a routine still running has to be stopped first.
void SpawnManager::StartObjectSpawn() {
    weightsList.clear();
    // An index goes in once per unit of weight, so an even draw becomes a weighted one. The town's
    // obstacles weigh 3, 2, 2 and 1, which gives 0 0 0 1 1 2 2 3: the cone has 3 chances in 8.
    for (int i = 0; i < static_cast<int>(objectsSpawn.size()); ++i)
        for (int w = 0; w < objectsSpawn[static_cast<size_t>(i)].spawnWeight; ++w) weightsList.push_back(i);
    if (weightsList.empty()) Log::Error("SpawnManager: \"{}\" has nothing to spawn", name());
    spawnRoutine = StartRoutine(SpawnRoutine());
}

void SpawnManager::StopObjectSpawn() {
    StopRoutine(spawnRoutine);
    spawnRoutine = {};
    DisableAllObjects();
}

void SpawnManager::DisableAllObjects() {
    for (auto& o : objectPool)
        if (o) o->SetActive(false);
}

Routine SpawnManager::SpawnRoutine() {
    for (;;) {
        co_await WaitSeconds{Random::Range(minMaxSpawnDelays.x, minMaxSpawnDelays.y)};
        Log::Info("Trying to spawn object");
        SpawnObject();
        co_await NextFrame{};
    }
}

Vector3 SpawnManager::SpawnPointPosition() const { return spawnPoint ? spawnPoint->transform.Position() : Vector3{}; }

void SpawnManager::SpawnObject() {
    if (!spawnPoint) return;
    Vector3 p = Helpers::CalculateSpawnHeight(SpawnPointPosition(), false);
    // The zero vector means no ground was found, as over a gap; this turn is skipped and the
    // routine tries again after its next delay.
    if (IsZero(p)) return;
    PickObjectToSpawn(p);
}

void ObstacleSpawner::SpawnObject() {
    if (!Spawning || !spawnPoint) return;
    Vector3 p = Helpers::CalculateSpawnHeight(SpawnPointPosition(), false);
    if (IsZero(p)) return;
    // Obstacle templates draw their picture from one unit below their root. With the floor at -2.6
    // the root goes to -1.6 and the picture's foot is back at -2.6.
    p.y += heightOffGround;
    PickObjectToSpawn(p);
}

// Goes through weightsList rather than objectsSpawn, so a once-a-run kind whose entry is gone
// doesn't count, even if its copy is hidden again.
bool SpawnManager::HiddenCopyOfAWeightedKind() const {
    for (int k : weightsList) {
        const std::string& kindName = objectsSpawn[static_cast<size_t>(k)].objectTemplate.name;
        for (auto& o : objectPool)
            if (o && !o->activeSelf() && o->name().find(kindName) != std::string::npos) return true;
    }
    return false;
}

void SpawnManager::PickObjectToSpawn(Vector3 spawnPosition) {
    while (!weightsList.empty()) {
        const int pick = Random::Range(0, static_cast<int>(weightsList.size()));
        const int kind = weightsList[static_cast<size_t>(pick)];
        const SpawnObjects& k = objectsSpawn[static_cast<size_t>(kind)];
        bool firstHidden = true;
        for (auto& o : objectPool) {
            if (!o || o->activeSelf()) continue;
            if (firstHidden) {
                firstHidden = false;
                const SpawnObjects* last = lastSpawn >= 0 ? &objectsSpawn[static_cast<size_t>(lastSpawn)] : nullptr;
                // A barred repeat gives up the whole turn instead of drawing again. lastSpawn
                // stays as it was, so the kind remains barred until a different one has been
                // placed.
                if (last && !last->repeatable && last->objectTemplate.name == k.objectTemplate.name) {
                    Log::Info("Double Spawn - not allowed");
                    return;
                }
            }
            // Copies are matched by finding the template's name inside theirs, so no kind's name
            // may be part of another's: a kind "Star" would also take copies of "LowStar".
            if (o->name().find(k.objectTemplate.name) == std::string::npos) continue;
            o->transform.SetPosition(spawnPosition);
            o->SetActive(true);
            // Takes out just the entry drawn, which for a kind of weight 1 is its only one.
            if (k.onePerGame) weightsList.erase(weightsList.begin() + pick);
            lastSpawn = kind;
            return;
        }
        // The kind drawn has no free copy. Drawing again is worthwhile only while some listed kind
        // has one; without this test the loop would never end once they are all on screen.
        if (!HiddenCopyOfAWeightedKind()) return;
    }
}

Vector3 Helpers::CalculateSpawnHeight(Vector3 spawnPoint, bool spawnOnFloatingPlatforms) {
    static const int ground = Layers::NameToLayer("Ground");
    static const int standard = Layers::NameToLayer("Default");
    // The hits go to one list whose room stays, made big enough at once: the course spawns all
    // through a run.
    static std::vector<RaycastHit2D> hits = [] {
        std::vector<RaycastHit2D> room;
        room.reserve(32);
        return room;
    }();
    Physics2D::RaycastAll({spawnPoint.x, spawnPoint.y}, Vector2::Down(), 100, hits);
    for (const RaycastHit2D& hit : hits) {
        SceneObject* o = hit.sceneObject();
        if (!o || o->layer() == standard) continue;
        // The pit under the gaps is on its own layer, so it is passed over and nothing is placed
        // in the water.
        if (o->layer() != ground) continue;
        if (!spawnOnFloatingPlatforms) Log::Info("Hit Ground Layer");
        return {hit.point.x, hit.point.y, spawnPoint.z};
    }
    return {};
}

bool Helpers::CheckObjectNotColliding(Vector3 objectPosition) {
    static const int powerUp = Layers::NameToLayer("PowerUp");
    const Vector2 from{objectPosition.x, objectPosition.y};
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(from, Vector2::Down(), 50);
    if (hits.empty()) {
        Log::Info("Not Colliding");
        return true;
    }
    // The first hit that has an object decides the answer, whatever lies below it: a coin or
    // power-up fails, anything else must be more than 0.9 away.
    for (const RaycastHit2D& hit : hits) {
        SceneObject* o = hit.sceneObject();
        if (!o) continue;
        if (o->name().rfind("Coin", 0) == 0 || o->layer() == powerUp) return false;
        return Vector2::Distance(hit.point, from) > 0.9f;
    }
    return false;
}
