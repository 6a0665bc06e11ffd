/*
 * Lays out the car park from one list of bay middles, BayCentres, which places both the painted
 * lines and the working bays so that the two agree. BuildScenery draws the ground and puts up the
 * solid walls, while BuildBays creates the bays that take part in play and hands them to the
 * level. Which way a bay faces follows from the sign of its y, through TopRow.
 */
#include "minigames/parking/car_park.h"

#include <string>

#include "core/scene_kit.h"
#include "engine/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/parking/level_manager_parking.h"
#include "minigames/parking/parking_parking_space.h"

namespace CarPark {
namespace {
constexpr int kGroundOrder = -30, kLineOrder = -20, kHighlightOrder = -15, kParkedOrder = 10;
// TopRow tells the rows apart by the sign of y, so the top row must stay above zero and the bottom
// row below it.
constexpr float kTopRowY = 1.45f, kBottomRowY = -4.0f;

SceneObject& Picture(SceneObject* parent, const std::string& name, const std::string& art, Vector2 at, float rotation, Vector2 scale,
                     int order) {
    SceneObject& o = SceneKit::WorldPicture(parent, name, {}, {at.x, at.y, 0});
    o.transform.localRotation = rotation;
    o.transform.localScale = {scale.x, scale.y, 1};
    SceneKit::AddWorldSprite(o, art, order);
    return o;
}

// A solid wall from a to b (along x or along y), drawn as the striped kerb.
void Wall(SceneObject& scenery, Vector2 a, Vector2 b) {
    // The wall is one picture stretched to fit, with 4 units as its unscaled length. From (-10.7,
    // 2.85) to (-1.45, 2.85) the length is 9.25, so the scale is 2.3125 and the middle lies at x
    // -6.075.
    Vector2 mid = (a + b) / 2;
    float length = Vector2::Distance(a, b);
    // An exact comparison, so both ends of an upright wall need the very same x. Any other pair is
    // drawn lying flat.
    bool upright = a.x == b.x;
    SceneObject& wall = Picture(&scenery, "Wall", "parking/wall", mid, upright ? 90 : 0, {length / 4, 1}, kLineOrder);
    // Sized before scaling and turning: the 4 grows with the object, so 4 times 2.3125 gives back
    // the 9.25 of the example.
    wall.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {4, 0.6f}});
}

const char* const kTownCars[] = {"vehicles/car_red_top",  "vehicles/car_green_top",  "vehicles/car_yellow_top",
                                 "vehicles/car_blue_top", "vehicles/car_purple_top", "vehicles/car_orange_top"};
}  // namespace

// Built on the first call and kept, so the returned reference stays valid. Indices 0 to 7 are the
// top row and 8 to 16 the bottom row. Bays stand 1.9 apart, except for the gap in the top row that
// leaves the entrance lane free.
const std::vector<Vector2>& BayCentres() {
    static const std::vector<Vector2> bays = [] {
        std::vector<Vector2> out;
        for (float x : {-8.0f, -6.1f, -4.2f, -2.3f, 2.3f, 4.2f, 6.1f, 8.0f}) out.push_back({x, kTopRowY});
        for (float x : {-7.6f, -5.7f, -3.8f, -1.9f, 0.0f, 1.9f, 3.8f, 5.7f, 7.6f}) out.push_back({x, kBottomRowY});
        return out;
    }();
    return bays;
}

bool TopRow(Vector2 bay) { return bay.y > 0; }

void BuildScenery() {
    SceneObject& scenery = SceneObject::Create("Scenery");
    // The lawn either side of the entrance lane, under the level's top bar.
    for (float x : {-9.5f, -6.5f, -3.5f, 3.5f, 6.5f, 9.5f}) Picture(&scenery, "Lawn", "parking/lawn", {x, 4.5f}, 0, {1, 1}, kGroundOrder);
    // The first two walls stop at x -1.45 and 1.45, leaving an opening 2.9 wide, and the next two
    // run up from there as the sides of the lane.
    Wall(scenery, {-10.7f, 2.85f}, {-1.45f, 2.85f});
    Wall(scenery, {1.45f, 2.85f}, {10.7f, 2.85f});
    Wall(scenery, {-1.45f, 2.85f}, {-1.45f, 6.2f});
    Wall(scenery, {1.45f, 2.85f}, {1.45f, 6.2f});
    Wall(scenery, {-10.7f, -5.75f}, {10.7f, -5.75f});
    Wall(scenery, {-9.6f, -5.75f}, {-9.6f, 2.85f});
    Wall(scenery, {9.6f, -5.75f}, {9.6f, 2.85f});
    // In at the top, down into the aisle.
    Picture(&scenery, "InArrow", "parking/ground_arrow", {0, 1.2f}, 180, {0.8f, 0.8f}, kLineOrder);
    for (Vector2 bay : BayCentres()) Picture(&scenery, "BayLines", "parking/bay", bay, TopRow(bay) ? 0 : 180, {0.95f, 0.95f}, kLineOrder);
}

// Only a picture, with no collider, so nothing bumps into it.
SceneObject& ParkedCar(SceneObject& parent, const std::string& name, Vector2 at, const std::string& look, int order) {
    // Parked nose first, towards the wall.
    SceneObject& car = Picture(&parent, name, look, at, TopRow(at) ? 0 : 180, {0.5f, 0.5f}, order);
    return car;
}

void BuildBays(SceneObject& parent, LevelManager_Parking& level) {
    int n = 0;
    for (Vector2 at : BayCentres()) {
        SceneObject& bay = SceneObject::Create("Bay " + std::to_string(++n), parent);
        bay.transform.localPosition = {at.x, at.y, 0};
        bay.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.6f, 2.4f}, .isTrigger = true});
        bay.AddComponent<AudioSource>();
        // Upright in both rows, so its P reads the right way up.
        Picture(&bay, "Highlight", "parking/bay_highlight", {}, 0, {0.95f, 0.95f}, kHighlightOrder);
        SceneObject& parked = SceneObject::Create("ParkedCar", bay);
        // Parking_Car looks for this tag when it hits something. Without it, a bump into a parked
        // car would not count as a crash.
        parked.SetTag("ParkingCollision");
        parked.transform.localScale = {0.5f, 0.5f, 1};
        parked.transform.localRotation = TopRow(at) ? 0 : 180;
        // Has no picture yet; AssignACar picks one from PossibleCars, or the player's car lends
        // its own when it parks here.
        parked.AddComponent<SpriteRenderer>().sortingOrder = kParkedOrder;
        // In the car's own half-size units: a body a little inside its picture.
        parked.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.8f, 3.4f}});
        auto& space = bay.AddComponent<Parking_ParkingSpace>();
        for (const char* look : kTownCars) space.PossibleCars.push_back(Sprite::Load(look));
        level.ParkingSpaces.emplace_back(bay);
    }
}
}  // namespace CarPark
