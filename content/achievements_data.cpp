// The achievements, in the order whose first 26 positions carry the fixed rules.
#include "content/game_data.h"
#include "core/scene_kit.h"

namespace {
// Keeps the achievements as a constant table of plain values and turns them into Achievement
// objects on request. The rows hold only literals and art paths, so the table costs no allocation
// or art lookup until MakeAchievements walks it. The walk keeps the table's order, so a row's
// position here is its index in the finished list.
struct Row {
    const char* name;
    const char* desc;
    const char* picture;
    // Becomes usesProgressBar; set on the rows that count up to a total, such as 5 mega sweets.
    // The total itself has no field here, only its mention in desc.
    bool bar;
    int reward;
};
// Add new rows at the end. One inserted before "Good Dog" would move it from index 2 to 3 and
// shift all the later rows off their rules too.
constexpr Row kAchievements[] = {
    {"Top Cop", "Become the Commissioner, the boss of the whole police force!", "achievements/ach_25", false, 50},
    {"Dressed For Duty", "Put on a new police uniform.", "achievements/ach_24", false, 5},
    {"Good Dog", "Find the police dog hiding in the town.", "achievements/ach_12", false, 5},
    {"Sweet Chain", "Pop a chain of more than 10 sweets.", "achievements/ach_03", false, 10},
    {"Mega Sweets", "Make 5 mega sweets.", "achievements/ach_21", true, 10},
    {"Sweet Master", "Finish the hard sweets level 5 times.", "achievements/ach_02", true, 15},
    {"Head In The Clouds", "Find the town up in the clouds.", "achievements/ach_22", false, 5},
    {"All-Rounder", "Finish every police game at least once.", "achievements/ach_01", false, 25},
    {"100 Stars", "Collect 100 shiny stars.", "achievements/ach_13", true, 10},
    {"500 Stars", "Collect 500 shiny stars.", "achievements/ach_14", true, 20},
    {"1000 Stars", "Collect 1000 shiny stars. Wow!", "achievements/ach_19", true, 30},
    {"Sharp Eyes", "Find every hidden item on hard without a wrong tap.", "achievements/ach_08", false, 10},
    {"Speedy Searcher", "Find all the hidden items in half the time.", "achievements/ach_06", false, 10},
    {"Traffic Whizz", "Sort the coloured cars in half the time.", "achievements/ach_16", false, 10},
    {"Perfect Lanes", "Send every car down the right lane.", "achievements/ach_04", false, 10},
    {"Sunny Surprise", "Tap the sunflower in the numbers game.", "achievements/ach_11", false, 5},
    {"Number Rush", "Park the numbered cars super quickly.", "achievements/ach_09", false, 10},
    {"Bumper Cars", "Bump into things 5 times in the driving test. Oops!", "achievements/ach_15", true, 5},
    {"Speed Star", "Collect every speed star in the driving test.", "achievements/ach_10", false, 10},
    {"Safe Driver", "Finish the driving test without a single bump.", "achievements/ach_26", false, 10},
    {"Easy Peasy", "Finish 5 easy levels.", "achievements/ach_20", true, 5},
    {"Getting Good", "Finish 5 medium levels.", "achievements/ach_05", true, 10},
    {"Super Cop", "Finish 5 hard levels.", "achievements/ach_07", true, 15},
    {"Perfect Parking", "Park the car without a single bump.", "achievements/ach_23", false, 10},
    {"Lightning Fast", "Finish a hard level in less than 45 seconds.", "achievements/ach_17", false, 15},
    {"Welcome To Town", "Open the town map for the first time.", "achievements/ach_18", false, 5},
};
}  // namespace

// Each call builds new objects, so progress written into one list can't show up in another.
std::vector<AchievementPtr> MakeAchievements() {
    std::vector<AchievementPtr> out;
    for (const Row& row : kAchievements) {
        // Allocated inside the loop: a single object shared by all the entries would end up
        // holding the last row's values throughout.
        auto a = std::make_shared<Achievement>();
        a->Name = row.name;
        a->Desc = row.desc;
        a->Head = SceneKit::Art(row.picture);
        a->usesProgressBar = row.bar;
        a->RewardsCount = row.reward;
        out.push_back(a);
    }
    return out;
}
