/*
 * Holds the fixed table of activities and answers lookups by id, slot and scene. Get uses the enum
 * value as an index, while BySlot and ByScene scan the table and return pointers into it that stay
 * valid for the whole run. Slot 1 is the special case: SceneToOpen picks its scene from a setting,
 * Built tests that chosen scene, and ByScene leads both boards back to one entry.
 */
#include "core/activities.h"

#include <array>
#include <string>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"

namespace {
// Difficulty counts and completion flags as the progress keeps them; slot 8 (face paint) has
// no controller of its own, so no flag.
constexpr std::array<Activity, 13> kActivities{{
    {ActivityId::Sweets, 1, "Level 1 - Match 3", "Sweet Match", "Pop chains of yummy sweets!", "map/icon_slot01", 3, true, 1,
     "activity_sweets"},
    {ActivityId::HiddenItems, 2, "Level 2 - Hidden Items", "Hidden Items", "Find the things hidden in the cupboard.", "map/icon_slot02", 3,
     false, 2, "activity_hidden_items"},
    {ActivityId::Jigsaw, 3, "Level 3 - Jigsaw", "Jigsaw", "Put the picture back together.", "map/icon_slot03", 3, false, 3,
     "activity_jigsaw"},
    {ActivityId::ColourLanes, 4, "Level 4 - Match Colours", "Colour Cars", "Send every car to its own colour lane.", "map/icon_slot04", 3,
     false, 4, "activity_colour_lanes"},
    {ActivityId::NumbersMatch, 5, "Level 5 - Match Numbers", "Number Parking", "Park each car on its number.", "map/icon_slot05", 2, false,
     5, "activity_numbers_match"},
    {ActivityId::Cctv, 6, "Level 6 - CCTV", "CCTV", "Unlock the cameras and find the missing dog.", "map/icon_slot06", 3, false, 6,
     "activity_cctv"},
    {ActivityId::BagScanning, 7, "Level 7 - Scan Bags", "Bag Scanner", "Find the bag with the three things in it.", "map/icon_slot07", 3,
     false, 7, "activity_bag_scanning"},
    {ActivityId::FacePaint, 8, "Level 8 - Face Paint", "Face Paint", "Paint a face with your finger.", "map/icon_slot08", 1, false, 0,
     "activity_face_paint"},
    {ActivityId::DrivingTest, 9, "Level 9 - Scene", "Driving Test", "Drive the police car round the cones.", "map/icon_slot09", 1, false, 8,
     "activity_driving_test"},
    {ActivityId::Parking, 10, "Level 10 - Parking", "Parking", "Park the cars in their bays.", "map/icon_slot10", 3, false, 9,
     "activity_parking"},
    {ActivityId::Runner, 11, "Level 11 - Runner", "Chase", "Run and jump to catch the robber!", "map/icon_slot11", 3, false, 10,
     "activity_runner"},
    {ActivityId::CarWash, 0, "Car Wash", "Car Wash", "Wash the police car until it shines.", "map/icon_carwash", 1, false, 0,
     "activity_car_wash"},
    {ActivityId::DressUp, 0, "Customisation", "Dress Up", "Choose your police uniform and hat.", "ui/button_dressup", 1, false, 0,
     "activity_dress_up"},
}};
}  // namespace

namespace Activities {
std::span<const Activity> All() { return kActivities; }

// The id is the index, so the table must keep the order of ActivityId: FacePaint is 7 and finds
// the eighth row. There is no range check, so a new id needs its row at the same position.
const Activity& Get(ActivityId id) { return kActivities[static_cast<size_t>(id)]; }

const Activity* BySlot(int slot) {
    // Rows without a slot hold 0; without the first test, slot 0 would answer the car wash.
    for (const Activity& a : kActivities)
        if (a.slot != 0 && a.slot == slot) return &a;
    return nullptr;
}

const Activity* ByScene(std::string_view scene) {
    // No row carries the grid's scene name, so the scan below would miss it.
    if (scene == kMatch3Scene) return &Get(ActivityId::Sweets);
    for (const Activity& a : kActivities)
        if (scene == a.scene) return &a;
    return nullptr;
}

// For slot 1 the answer follows the setting: with "match3" chosen only the grid's builder counts,
// even when the sweets scene is registered.
bool Built(const Activity& activity) { return SceneCatalogue::Has(SceneToOpen(activity)); }

const char* SceneToOpen(const Activity& activity) {
    if (activity.id != ActivityId::Sweets) return activity.scene;
    const std::string board = Settings::GetString("minigames.slot1Board", "sweets");
    if (board == "match3") return kMatch3Scene;
    // The comparison is exact, so "Match3" is also an unknown name: it is logged on each call and
    // falls through to the table's scene.
    if (board != "sweets")
        Log::Error("Activities: the setting minigames.slot1Board is \"{}\", neither \"sweets\" nor \"match3\"; slot 1 opens the sweets",
                   board);
    return activity.scene;
}
}  // namespace Activities
