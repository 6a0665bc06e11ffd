// Progress that outlives the program: a run that wins the sweets saves to the real save file on
// its way back through the loading scene; the desktop program, started on that data directory
// and driven by a script, boots, opens the menu, the hub and, through its door, the map with the
// stars and the second difficulty; a second program run reads the same progress again and
// goes from the hub back home.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/spawn.h"
#include "tests/e2e/play_through.h"

namespace fs = std::filesystem;

namespace {
class SavedProgress : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir + "/data"); }

    SpawnResult Run(const std::string& script, const std::vector<std::string>& args) {
        std::string path = dir + "/play.txt";
        std::ofstream(path) << script;
        std::vector<std::string> argv{KP_GAME_BINARY, "--data-dir", dir + "/data", "--script", path};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {"SDL_AUDIODRIVER=dummy"}, 60);
    }
    static nlohmann::json State(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The first object of that name in a state dump, or null.
    static nlohmann::json Object(const nlohmann::json& state, const std::string& name) {
        for (const auto& o : state["objects"])
            if (o["name"] == name) return o;
        return nullptr;
    }
    TempDir temp;
    const std::string dir = temp.path().string();
};
}  // namespace

TEST_F(SavedProgress, StarsWonAreReadByTheProgramOnItsNextRuns) {
    int stars = 0;
    {
        SqlitePreferenceStore save(dir + "/data/progress.db");
        ASSERT_TRUE(save.IsOpen());
        PlayThrough p("save", &save);
        p.ToTheMap();
        if (HasFatalFailure()) return;
        p.PlaySweets(1, "sweets-popup");
        if (HasFatalFailure()) return;
        p.ThroughTheTutorial();
        if (HasFatalFailure()) return;
        p.WinSweets();
        ASSERT_TRUE(p.level().completed);
        p.ContinueFromWellDone();
        if (HasFatalFailure()) return;
        stars = PlayThrough::gm().currentStars;
        ASSERT_GT(stars, 0);
        PreferenceStore::SetActive(nullptr);
    }

    // Shown on screen by the program itself, off screen, with a picture of each step.
    const fs::path shots = testing_support::ShotsFolder("program");
    auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
    auto first =
        Run("wait-for StartButton 8\n"
            "expect-scene MainMenu\n"
            "wait 1\n" +
                shot("01-main-menu.png") +
                "tap StartButton\n"
                "wait-for MapDoor 5\n"
                "expect-scene PoliceStation\n"
                "wait 2.5\n" +
                shot("02-police-station.png") +
                "tap MapDoor\n"
                "wait-for MapIcon1 5\n"
                "expect-scene MinigameSelection\n"
                "wait 1\n" +
                shot("03-map.png") +
                "tap MapIcon1\n"
                "wait-for PlayBttn 2\n"
                "wait 0.5\n" +
                shot("04-sweets-popup.png") + "dump-state " + dir +
                "/first.json\n"
                "quit\n",
            {"--offscreen", "--window", "960x540"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const char* name : {"01-main-menu.png", "02-police-station.png", "03-map.png", "04-sweets-popup.png"})
        EXPECT_TRUE(fs::exists(shots / name)) << name;
    auto seen = State(dir + "/first.json");
    ASSERT_FALSE(seen.is_discarded());
    EXPECT_EQ(seen["scene"], "MinigameSelection");
    EXPECT_EQ(seen["progress"]["Current Stars"], stars);
    EXPECT_EQ(seen["progress"]["Lvl_1 - Difficulty"], 2);
    // The popup's row of three: the second star open, the third still behind its padlock.
    EXPECT_EQ(Object(seen, "Diff3")["active"], true);
    EXPECT_EQ(Object(seen, "Diff3_Lock2")["active"], false);
    EXPECT_EQ(Object(seen, "Diff3_Lock3")["active"], true);

    // The second run reads the save, then goes to the hub and home again by its home button.
    auto second =
        Run("wait-for StartButton 8\n"
            "dump-state " +
                dir +
                "/second.json\n"
                "tap StartButton\n"
                "wait-for MapDoor 5\n"
                "expect-scene PoliceStation\n"
                "wait 1\n"
                "tap HomeButton\n"
                "wait-for StartButton 5\n"
                "expect-scene MainMenu\n"
                "quit\n",
            {"--headless"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto again = State(dir + "/second.json");
    ASSERT_FALSE(again.is_discarded());
    EXPECT_EQ(again["scene"], "MainMenu");
    EXPECT_EQ(again["progress"]["Current Stars"], stars);
    // The moment the first run was left is written as it quits, after its dump.
    again["progress"].erase("LastTime");
    seen["progress"].erase("LastTime");
    EXPECT_EQ(again["progress"], seen["progress"]);
}
