/*
 * Lays out the course from fixed tables: Cells gives the road's path, Tile picks the art, rotation
 * and kerbs of each cell from the steps into and out of it, and Build then adds gates,
 * checkpoints, obstacles, pickups and the park at positions that fit that path. DT_Car recognises
 * what it touches by the object names given here, such as Obstacle, RoadCone or FinishLine, so a
 * renamed object loses its effect. It also matters whether a collider is solid or a trigger,
 * because the car handles the two in separate callbacks.
 */
#include "minigames/driving_test/course.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/scene_kit.h"
#include "engine/clip_player.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/driving_test/checkpoint.h"
#include "minigames/driving_test/dt_obstacle.h"
#include "minigames/driving_test/level_manager_driving_test.h"

namespace DrivingCourse {
namespace {
// Drawing order: grass things, road, marks on the road, things on the road, the car above all.
constexpr int kGrassOrder = -30, kRoadOrder = -20, kMarkOrder = -15, kThingOrder = -5;
const Color kUnlit{0.55f, 0.58f, 0.65f, 0.55f};

// Rotation is in degrees counterclockwise: 90 turns the art's top to the left. The tile and arrow
// rotations count on this.
SceneObject& Thing(SceneObject& parent, const std::string& name, const std::string& art, Vector2 at, float rotation = 0, float scale = 1,
                   int order = kThingOrder) {
    SceneObject& o = SceneKit::WorldPicture(&parent, name, {}, {at.x, at.y, 0}, scale);
    o.transform.localRotation = rotation;
    SceneKit::AddWorldSprite(o, art, order);
    return o;
}

Vector2 Step(Vector2 from, Vector2 to) { return {to.x - from.x, to.y - from.y}; }

// The rotation of a tile art for the two sides a road tile opens to (unit steps out of it).
// Straight art runs up and down; the corner art opens up and right; the end art opens down.
float CornerRotation(Vector2 a, Vector2 b) {
    // Exact comparison works because cells have whole coordinates, so the steps between neighbours
    // are exactly 0, 1 or -1.
    auto has = [&](Vector2 d) { return a == d || b == d; };
    if (has({0, 1}) && has({1, 0})) return 0;
    if (has({0, 1}) && has({-1, 0})) return 90;
    if (has({-1, 0}) && has({0, -1})) return 180;
    return 270;
}
float EndRotation(Vector2 open) {
    if (open == Vector2{0, -1}) return 0;
    if (open == Vector2{1, 0}) return 90;
    if (open == Vector2{0, 1}) return 180;
    return 270;
}

std::vector<Vector2> Arc(Vector2 centre, float radius, float fromDeg, float toDeg) {
    std::vector<Vector2> points;
    for (int i = 0; i <= 8; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / 8) * kDegToRad;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return points;
}

// The points are in the tile's own space, so they turn with its art. Without friction a car
// pressed against the kerb slides along it instead of sticking.
void Kerb(SceneObject& tile, std::vector<Vector2> points) {
    tile.AddComponent<EdgeCollider2D>(EdgeCollider2D::Def{.points = std::move(points), .friction = 0});
}

void Tile(SceneObject& course, int index) {
    const auto& cells = Cells();
    Vector2 cell = cells[static_cast<size_t>(index)];
    const float h = kTile / 2, k = kKerbLine;
    bool first = index == 0, last = index + 1 == static_cast<int>(cells.size());
    // The first tile has no way in and the last no way out. That step is left zero and is not
    // used, since both tiles take the end-piece branch.
    Vector2 in = first ? Vector2{} : Step(cells[static_cast<size_t>(index - 1)], cell);
    Vector2 out = last ? Vector2{} : Step(cell, cells[static_cast<size_t>(index + 1)]);
    std::string name = "Road " + std::to_string(index + 1);
    if (first || last) {
        Vector2 open = first ? out : -in;
        SceneObject& tile = Thing(course, name, "driving_test/road_end", CellCentre(cell), EndRotation(open), 1, kRoadOrder);
        // Closed at the top of the art.
        Kerb(tile, {{-k, -h}, {-k, k}, {k, k}, {k, -h}});
    } else if (in == out) {
        bool across = in.x != 0;
        SceneObject& tile = Thing(course, name, "driving_test/road_straight", CellCentre(cell), across ? 90 : 0, 1, kRoadOrder);
        Kerb(tile, {{-k, -h}, {-k, h}});
        Kerb(tile, {{k, -h}, {k, h}});
    } else {
        // The step in, reversed, is the side the car came from. Cell {0, -3} is entered going down
        // and left going right, so it opens up and right and needs no rotation.
        SceneObject& tile = Thing(course, name, "driving_test/road_corner", CellCentre(cell), CornerRotation(-in, out), 1, kRoadOrder);
        // The bend turns about the tile's top right corner.
        Kerb(tile, Arc({h, h}, h - k, 180, 270));
        // With h 3 and k 2.75 the inner kerb has radius 0.25 and the outer 5.75, so both end
        // exactly where the neighbouring tiles' kerbs begin.
        Kerb(tile, Arc({h, h}, h + k, 180, 270));
    }
}

struct GateSpot {
    Vector2 at;
    float rotation;  // 0 across a road that runs up and down
};
struct CheckpointSpot {
    Vector2 at;
    float rotation;  // the way the car drives on: its nose along local -y
};

// A burst that swells, fades and goes, each time it is shown.
void Burst(SceneObject& o, float scale) {
    // The scale keys replace the object's own scale, so the caller passes the same number to Thing
    // and here: 1.2 swells from 0.48 to 1.56.
    AnimationClip burst("Burst", 0.7f);
    burst.AddScaleKey("", 0, {scale * 0.4f, scale * 0.4f, 1}).AddScaleKey("", 0.7f, {scale * 1.3f, scale * 1.3f, 1});
    burst.AddAlphaKey("", 0, 1).AddAlphaKey("", 0.5f, 1).AddAlphaKey("", 0.7f, 0).AddActiveKey("", 0.7f, false);
    auto& clips = o.AddComponent<ClipPlayer>();
    clips.AddClip(std::move(burst));
    clips.playAutomatically = true;
    o.SetActive(false);
}

SceneObject& Gate(SceneObject& course, int number, GateSpot spot, bool lit) {
    char art[32];
    std::snprintf(art, sizeof art, "driving_test/gate_%02d", number);
    SceneObject& o = Thing(course, "Obstacle", art, spot.at, spot.rotation);
    auto& box = o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {4.8f, 0.5f}});
    o.AddComponent<DT_Obstacle>();
    if (!lit) {
        // Without its collider an unlit gate can be driven through with no effect, which keeps the
        // gates in order.
        box.SetEnabled(false);
        o.GetComponent<SpriteRenderer>()->color = kUnlit;
    }
    return o;
}

// Points along the road to what comes next; only the one for the lit gate shows.
SceneObject& Arrow(SceneObject& course, Vector2 at, float rotation, bool shown) {
    SceneObject& o = Thing(course, "Arrow", "driving_test/arrow", at, rotation, 0.7f, kMarkOrder);
    o.SetActive(shown);
    return o;
}
}  // namespace

const std::vector<Vector2>& Cells() {
    // Neighbouring entries have to be one step apart along one axis, because Tile reads the shape
    // of the road from the differences. Two equal steps give a straight tile, two different ones a
    // corner.
    static const std::vector<Vector2> cells = {{0, 0},  {0, -1}, {0, -2}, {0, -3}, {1, -3}, {2, -3}, {3, -3}, {3, -2},
                                               {3, -1}, {3, 0},  {4, 0},  {5, 0},  {5, -1}, {5, -2}, {5, -3}};
    return cells;
}

// Cell {3, -2} lies at {18, -12}, where the third gate stands.
Vector2 CellCentre(Vector2 cell) { return cell * kTile; }

void Build(SceneObject& course, LevelManager_DrivingTest& level) {
    for (int i = 0; i < static_cast<int>(Cells().size()); ++i) Tile(course, i);
    Thing(course, "StartLine", "driving_test/finish_line", {0, -1.3f}, 0, 0.9f, kMarkOrder).GetComponent<SpriteRenderer>()->color =
        Color{1, 1, 1, 0.6f};

    // Gates, each with the arrow that leads to it; arrow rotations point along the road (the
    // art points up).
    const GateSpot gates[] = {{{0, -6}, 0}, {{6, -18}, 90}, {{18, -12}, 0}, {{24, 0}, 90}, {{30, -11}, 0}};
    const struct {
        Vector2 at;
        float rotation;
    } arrows[] = {{{0, -3.4f}, 180}, {{2.2f, -18}, -90}, {{18, -15.4f}, 0}, {{20.6f, 0}, -90}, {{30, -7.6f}, 180}, {{30, -14}, 180}};
    std::vector<SceneObject*> arrowObjects;
    for (int i = 0; i < 6; ++i) arrowObjects.push_back(&Arrow(course, arrows[i].at, arrows[i].rotation, i == 0));
    for (int i = 0; i < 5; ++i) {
        SceneObject& gate = Gate(course, i + 1, gates[i], i == 0);
        auto* obstacle = gate.GetComponent<DT_Obstacle>();
        // Each gate gets the arrow before it and the one after it: the first takes arrows 0 and 1,
        // the fifth takes 4 and 5, which is why five gates need six arrows.
        obstacle->obstaclesToDestroy = {Ref<SceneObject>(arrowObjects[static_cast<size_t>(i)]),
                                        Ref<SceneObject>(arrowObjects[static_cast<size_t>(i + 1)])};
        SceneObject& confetti = Thing(course, "GateConfetti", "driving_test/confetti", gates[i].at, 0, 1.2f, kThingOrder + 2);
        Burst(confetti, 1.2f);
        obstacle->ParticleSystem1 = confetti;
        SceneObject& stars = Thing(course, "GateStars", "driving_test/crash_fx", gates[i].at, 0, 0.6f, kThingOrder + 1);
        Burst(stars, 0.6f);
        obstacle->ParticleSystem2 = stars;
        level.Obstacles.emplace_back(gate);
    }
    // DT_Car accepts the finish line once curScore has reached this; it equals the number of
    // gates.
    level.scoreToComplete = 5;

    // After each gate: a checkpoint, and the barrier 2.5 units behind it that closes the way back.
    const CheckpointSpot checkpoints[] = {{{0, -12}, 0}, {{12, -18}, 90}, {{18, -6}, 180}, {{30, -5}, 0}};
    for (const auto& c : checkpoints) {
        SceneObject& line = Thing(course, "Checkpoint", "driving_test/checkpoint", c.at, c.rotation, 1, kMarkOrder);
        // A trigger, so the car drives over it and OnTriggerEnter2D stores it as the place to come
        // back to.
        line.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {4.8f, 0.4f}, .isTrigger = true});
        float r = c.rotation * kDegToRad;
        // The vector in braces is the driving direction, by the same formula as in DT_Car. At
        // rotation 90 it is {1, 0}, so the checkpoint at {12, -18} gets its barrier at {9.5, -18}.
        Vector2 behind = c.at - Vector2{std::sin(r), -std::cos(r)} * 2.5f;
        SceneObject& blockade = Thing(course, "Blockade", "driving_test/blockade", behind, c.rotation);
        blockade.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {4.8f, 0.5f}});
        // Hidden, so it does not block the way until the car has crossed the checkpoint and DT_Car
        // shows it.
        blockade.SetActive(false);
        line.AddComponent<Checkpoint>().BlockadeToEnable = blockade;
    }

    // Cones and barriers to steer round, each leaving a wide way past.
    for (Vector2 at : {Vector2{1.5f, -8.5f}, Vector2{-1.5f, -14.5f}, Vector2{9, -16.6f}, Vector2{9, -19.4f}, Vector2{26.2f, 1.9f},
                       Vector2{22.2f, -1.4f}, Vector2{31.4f, -8.8f}}) {
        // The cone at x 1.5 reaches in to 1.12 and leaves 3.87 units to the left kerb at -2.75.
        SceneObject& cone = Thing(course, "RoadCone", "driving_test/cone", at);
        cone.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.38f});
    }
    for (auto [at, rotation] : {std::pair{Vector2{16.2f, -3.6f}, 0.0f}, std::pair{Vector2{15, -16.3f}, 90.0f}}) {
        SceneObject& barrier = Thing(course, "Collision", "driving_test/barrier", at, rotation, 0.6f);
        barrier.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {3.1f, 0.5f}});
    }

    for (Vector2 at : {Vector2{0.9f, -2.4f}, Vector2{-0.9f, -10.5f}, Vector2{15.5f, -19.2f}, Vector2{18.8f, -9}, Vector2{28.6f, 0.4f}}) {
        SceneObject& star = Thing(course, "SpeedBoost", "driving_test/speed_star", at, 0, 0.6f);
        // Solid, as DT_Car collects stars in OnCollisionEnter2D; a trigger would be driven over
        // without being picked up.
        star.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.4f});
    }
    SceneObject& pickup = Thing(course, "DoubleStarsPowerup", "driving_test/pickup_double_stars", {22.6f, 1.6f}, 0, 0.6f);
    pickup.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.5f});

    SceneObject& finish = Thing(course, "FinishLine", "driving_test/finish_line", {30, -16.2f});
    // Solid as well: while curScore is still below scoreToComplete, the line just blocks the way.
    finish.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {4.8f, 0.6f}});

    // A park round the road.
    const struct {
        const char* art;
        Vector2 at;
        float scale;
    } park[] = {{"tree", {-5, -2}, 1.2f},       {"tree", {-5.5f, -13}, 1},    {"bush", {-4.2f, -8}, 1},
                {"flowers", {-4.6f, -19}, 1},   {"tree", {6, -9}, 1.3f},      {"bush", {5, -4}, 1},
                {"flowers", {8.5f, -12.5f}, 1}, {"tree", {12, -11}, 1},       {"bush", {11.5f, -24.5f}, 1.2f},
                {"tree", {4, -24.6f}, 1.1f},    {"flowers", {20, -24.4f}, 1}, {"tree", {24.2f, -9}, 1.3f},
                {"bush", {24, -14}, 1},         {"flowers", {14, -2}, 1},     {"tree", {13.4f, 4.6f}, 1},
                {"tree", {24, 5}, 1.2f},        {"bush", {30, 5}, 1},         {"flowers", {35.2f, -6}, 1},
                {"tree", {35.4f, -15}, 1.2f},   {"bush", {25, -19.5f}, 1},    {"tree", {-4.6f, 4.5f}, 1},
                {"flowers", {4.6f, 2.5f}, 1}};
    // The kind serves as both object name and art name. These pictures get no collider, and their
    // low order puts them under the road.
    for (const auto& p : park) Thing(course, p.art, std::string("driving_test/") + p.art, p.at, 0, p.scale, kGrassOrder);
}
}  // namespace DrivingCourse
