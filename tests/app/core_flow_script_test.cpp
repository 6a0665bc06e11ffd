// The real program from its boot scene, driven by a script: the main menu, start, the loading
// scene, the hub, its door to the map; then a second run that reads what the first one saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/spawn.h"

namespace fs = std::filesystem;

namespace {
class CoreFlowScript : public ::testing::Test {
protected:
    SpawnResult Run(const std::string& script, const std::vector<std::string>& args) {
        std::string path = dir + "/play.txt";
        std::ofstream(path) << script;
        std::vector<std::string> argv{KP_GAME_BINARY, "--data-dir", dir + "/data", "--script", path};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {"SDL_AUDIODRIVER=dummy"}, 120);
    }
    nlohmann::json State(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in, nullptr, false);
    }
    TempDir temp;
    const std::string dir = temp.path().string();
};
}  // namespace

TEST_F(CoreFlowScript, BootMenuHubAndTheDoorThenASecondRunReadsTheSave) {
    const std::string shots = dir + "/shots";
    fs::create_directories(shots);
    auto first =
        Run("wait-for StartButton 8\n"
            "expect-scene MainMenu\n"
            "screenshot " +
                shots +
                "/01_main_menu.png\n"
                "tap StartButton\n"
                "wait-for MapDoor 5\n"
                "expect-scene PoliceStation\n"
                "wait 2.5\n"
                "screenshot " +
                shots +
                "/02_police_station.png\n"
                "tap MapDoor\n"
                "wait-for Town 8\n"
                "expect-scene MinigameSelection\n"
                "screenshot " +
                shots +
                "/03_the_map.png\n"
                "dump-state " +
                dir +
                "/first.json\n"
                "quit\n",
            {"--offscreen", "--window", "960x540"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const char* shot : {"01_main_menu.png", "02_police_station.png", "03_the_map.png"})
        EXPECT_TRUE(fs::exists(shots + "/" + shot)) << shot;
    EXPECT_EQ(first.out.find("[info] Loading\n"), std::string::npos);  // nothing to load on the first start
    auto saved = State(dir + "/first.json");
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved["progress"]["Current Stars"], 0);
    EXPECT_EQ(saved["progress"]["lvl1Tut"], 1);

    auto second = Run("wait-for StartButton 8\ndump-state " + dir + "/second.json\nquit\n", {"--headless"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("[info] Loading\n"), std::string::npos) << second.out;
    auto again = State(dir + "/second.json");
    ASSERT_FALSE(again.is_discarded());
    EXPECT_EQ(again["scene"], "MainMenu");
    // The moment the first run was left is written as it quits, after its dump.
    EXPECT_TRUE(again["progress"].contains("LastTime"));
    again["progress"].erase("LastTime");
    EXPECT_EQ(again["progress"], saved["progress"]);
}
