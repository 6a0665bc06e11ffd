#pragma once
// The one table of the game's activities, built or not: the eleven minigame slots, the car wash
// (no slot) and the dress-up scene the map enters. The map, the level completion, the
// achievements and the scene registry read it; nothing else spells an activity's scene name or
// the slot count. An activity is built once its scene's builder is registered.
#include <span>
#include <string_view>

enum class ActivityId {
    Sweets,
    HiddenItems,
    Jigsaw,
    ColourLanes,
    NumbersMatch,
    Cctv,
    BagScanning,
    FacePaint,
    DrivingTest,
    Parking,
    Runner,
    CarWash,
    DressUp,
};

struct Activity {
    ActivityId id;
    int slot;                 // 1 to 11; 0 for an activity without a slot
    const char* scene;        // the scene's name, as the game spells it
    const char* title;        // shown on its map popup
    const char* description;  // what the child does there, in one line
    const char* mapIcon;      // art under assets/art
    int difficulties;         // the slot's LvlN_MaxDifficulty
    bool unlimited;           // has an unlimited mode at the top rank
    int completionFlag;       // AchievementSpecifics.Minigame<k> set on completion; 0 for none
    const char* introLine;    // voice line: its name and what the child does
};

namespace Activities {
inline constexpr int kSlotCount = 11;

// Slot order, then the car wash and the dress-up.
std::span<const Activity> All();
const Activity& Get(ActivityId id);
// nullptr for a slot outside 1 to kSlotCount, or a scene no activity has.
const Activity* BySlot(int slot);
const Activity* ByScene(std::string_view scene);
// Its scene's builder is registered, so its entry opens it.
bool Built(const Activity& activity);

// Slot 1 holds two boards, each in its own scene: the sweets (the table's scene) and the
// six-by-six match-3. The setting "minigames.slot1Board" ("sweets", the default, or "match3")
// names the one the map opens; a win on either sets the slot's completion flag, so ByScene
// answers the sweets' entry for both.
inline constexpr const char* kMatch3Scene = "Level 1 - Match 3 Grid";
// The scene an activity's map entry opens: its own, or for slot 1 the board the setting names
// (an unknown name logs an error and opens the sweets).
const char* SceneToOpen(const Activity& activity);
}  // namespace Activities
