#pragma once
// Queries on the 2D physics world: rays, points, circles, contacts. They see bodies where the
// last physics step (or SyncTransforms) put them, which keeps a query cheap; set
// autoSyncTransforms to have every query push moved Transforms in first.
#include <cstdint>
#include <vector>

#include "engine/layers.h"
#include "engine/math.h"

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // of the ray's length

    SceneObject* sceneObject() const;
    explicit operator bool() const { return collider != nullptr; }
};

enum class QueryTriggers { UseGlobal, Hit, Ignore };

class Physics2D {
public:
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    // Longer rays are cut to this (metres); Box2D loses precision far beyond the scene.
    static constexpr float kMaxRayDistance = 100000.0f;

    // Rays and point queries hit triggers unless told otherwise.
    static inline bool queriesHitTriggers = true;
    // A ray starting inside a collider reports it at distance 0.
    static inline bool queriesStartInColliders = true;
    static inline bool autoSyncTransforms = false;

    // The first hit, or an empty hit (false). A zero direction or a distance <= 0 is refused.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxRayDistance,
                                uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider hit, nearest first (ties at distance 0 in creation order), one hit each.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kMaxRayDistance,
                                                uint32_t layerMask = kDefaultRaycastLayers,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);

    // The same into the caller's list (cleared first), whose room is kept: none allocated once it
    // is big enough. Answers how many.
    static int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& results,
                          uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Colliders containing the point; the single form answers the newest. The forms with a
    // results list fill it as RaycastAll does.
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = kDefaultRaycastLayers,
                                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    static int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& results, uint32_t layerMask = kDefaultRaycastLayers,
                               QueryTriggers triggers = QueryTriggers::UseGlobal);
    static Collider2D* OverlapCircle(Vector2 centre, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 centre, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
    static int OverlapCircleAll(Vector2 centre, float radius, std::vector<Collider2D*>& results, uint32_t layerMask = kDefaultRaycastLayers,
                                QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Whether the two are in contact (collision or trigger) as of the last physics step.
    static bool IsTouching(const Collider2D& a, const Collider2D& b);
    static bool IsTouchingLayers(const Collider2D& collider, uint32_t layerMask = Layers::kAll);

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    // Pushes Transforms moved by game code into the physics world now.
    static void SyncTransforms();
};
