// Every entry of the game leads somewhere and back, under the real program: a script made from
// the activity table walks the menu, the hub and the map, and opens every activity from its map
// icon, popup and Play (or the car wash's and the dress-up's own entries): each opens its scene,
// or, while it is not built, its coming-soon card; back returns each time.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/scenes.h"
#include "app/spawn.h"
#include "core/activities.h"
#include "engine/preference_store.h"

namespace {
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The steps for one activity once its entry has been tapped: its scene and back to the map, or
// its card, closed by back.
std::string OpenedAndBack(const Activity& a) {
    if (Activities::Built(a))
        return "wait 3\n"
               "expect-scene " +
               Quoted(a.scene) +
               "\n"
               "wait 1\n"
               "back\n"
               "wait-for DownArrow 15\n"
               "expect-scene MinigameSelection\n"
               "wait 1\n";
    return "wait-for ComingSoonCard 3\n"
           "expect-scene MinigameSelection\n"
           "wait 0.5\n"
           "back\n"
           "wait 0.5\n";
}

std::string FromItsIcon(const Activity& a) {
    const std::string icon = Quoted("MapIcon" + std::to_string(a.slot));
    std::string steps =
        "# " + std::string(a.title) + "\n" + "tap " + icon + "\nwait-for PlayBttn 3\nwait 0.3\ntap PlayBttn\n" + OpenedAndBack(a);
    // A card leaves the popup open underneath.
    if (!Activities::Built(a)) steps += "tap CloseBttn\nwait 0.3\n";
    return steps;
}
}  // namespace

TEST(TableWalk, EveryEntryOfTheGameLeadsSomewhereAndBack) {
    RegisterGameScenes();
    TempDir temp;
    const std::string dir = temp.path().string();
    {
        // A player at the top rank: every minigame open, no tutorial or prompt in the way.
        SqlitePreferenceStore save(dir + "/progress.db");
        save.SetInt("Current Stars", 2000);
        save.SetInt("Current Rank", 10);
        for (int slot = 1; slot <= Activities::kSlotCount; ++slot) save.SetInt("lvl" + std::to_string(slot) + "Tut", 0);
        ASSERT_TRUE(save.Save());
    }
    std::string script =
        "wait-for StartButton 8\n"
        "# the menu: its settings (the sound switches), closed by back\n"
        "tap SettingsButton\nwait-for CloseSettings 3\nwait 0.5\n"
        "tap MusicButton\ntap MusicButton\ntap SFXButton\ntap SFXButton\n"
        "back\nwait 0.5\nexpect-scene MainMenu\n"
        "tap StartButton\n"
        "wait-for MapDoor 8\n"
        "expect-scene PoliceStation\n"
        "wait 2.5\n"
        "# the hub: the achievements, home and back in\n"
        "tap AchievementsButton\nwait-for MenuBody 3\ntap CloseMenu\nwait 0.3\n"
        "tap HomeButton\nwait-for StartButton 8\nexpect-scene MainMenu\n"
        "tap StartButton\nwait-for MapDoor 8\nwait 2.5\n"
        "tap MapDoor\nwait-for DownArrow 8\nexpect-scene MinigameSelection\nwait 1.5\n"
        "# the map's own buttons\n"
        "tap AchievementsButton\nwait-for MenuBody 3\ntap CloseMenu\nwait 0.3\n";
    const Activity& dressUp = Activities::Get(ActivityId::DressUp);
    script += "tap DressUpEntry\n" + OpenedAndBack(dressUp);
    for (const Activity& a : Activities::All())
        if (a.slot >= 1 && a.slot <= 8) script += FromItsIcon(a);
    script += "# the lower half\ntap DownArrow\nwait 1.5\n";
    for (const Activity& a : Activities::All())
        if (a.slot >= 9) script += FromItsIcon(a);
    const Activity& carWash = Activities::Get(ActivityId::CarWash);
    script += "tap CarWashIcon\n" + OpenedAndBack(carWash);
    script +=
        "tap UpArrow\nwait 1.5\n"
        "# home: the hub; its wardrobe opens the dress-up, whose back leads back to the hub\n"
        "tap HomeButton\nwait-for MapDoor 8\nexpect-scene PoliceStation\nwait 2.5\n"
        "tap DressUpButton\nwait 3\nexpect-scene " +
        Quoted(dressUp.scene) +
        "\nwait 1\nback\nwait-for MapDoor 15\nexpect-scene PoliceStation\nwait 1\n"
        "# back: the menu\n"
        "back\nwait-for StartButton 8\nexpect-scene MainMenu\n"
        "quit\n";
    std::ofstream(dir + "/walk.txt") << script;
    auto run = RunProgram({KP_GAME_BINARY, "--headless", "--data-dir", dir, "--script", dir + "/walk.txt"}, {"SDL_AUDIODRIVER=dummy"}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.err << "\n--- the script ---\n" << script;
}
