// The game as a parent installs it: `cmake --install` to a fresh prefix, then the installed
// program, started from another folder, finds everything beside itself (never in the source
// tree) and plays from the main menu to the town map; without its data it stops and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/spawn.h"
#include "tests/support/shots.h"

namespace fs = std::filesystem;

namespace {

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = RunProgram({KP_CMAKE_COMMAND, "--install", KP_BUILD_TREE, "--prefix", prefix}, {}, 120);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_TRUE(fs::is_regular_file(program)) << program;
        fs::create_directories(elsewhere);
    }
    // The installed program, run from a folder of its own, with no override of where data is.
    SpawnResult Run(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
        std::vector<std::string> argv{program, "--data-dir", temp / "data"};
        argv.insert(argv.end(), args.begin(), args.end());
        for (const char* name : {"KP_ASSETS_DIR=", "KP_VOICE_DIR="})
            if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.starts_with(name); })) env.push_back(name);
        return RunProgram(argv, env, 60, elsewhere);
    }

    TempDir temp;
    const std::string prefix = temp / "prefix";
    const std::string program = prefix + "/bin/kestrel-police";
    const std::string data = prefix + "/share/kestrel-police";
    const std::string elsewhere = temp / "elsewhere";
};

TEST_F(Installed, PlaysFromTheMenuToTheMapWithNoErrorLine) {
    const std::string map = (testing_support::ShotsFolder("installed") / "map.png").string();
    const std::string script = temp / "to-the-map.txt";
    std::ofstream(script) << "wait-for StartButton 8\n"
                             "tap StartButton\n"
                             "wait-for MapDoor 5\n"
                             "expect-scene PoliceStation\n"
                             "wait 2.5\n"
                             "tap MapDoor\n"
                             "wait-for MapIcon1 5\n"
                             "expect-scene MinigameSelection\n"
                             "wait 1\n"
                             "screenshot " +
                                 map + "\nquit\n";
    auto r = Run({"--offscreen", "--window", "640x360", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("game data " + data + " (beside the program), voices " + data + "/voice (beside the program)"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(map));
    // Every line of the voice table was installed as a clip.
    std::ifstream table(std::string(KP_ASSET_DIR) + "/voice/lines.tsv");
    int lines = 0;
    for (std::string row; std::getline(table, row);) {
        if (row.empty() || row[0] == '#') continue;
        ++lines;
        std::string id = row.substr(0, row.find('\t'));
        EXPECT_TRUE(fs::is_regular_file(data + "/voice/" + id + ".wav")) << id;
    }
    EXPECT_GT(lines, 0);
}

TEST_F(Installed, MissingDataIsAClearErrorAndAFailedExit) {
    struct Case {
        const char* remove;  // below the installed data folder, or nothing
        std::vector<std::string> env;
        const char* says;
    };
    const std::string empty = temp / "no-voices";
    fs::create_directories(empty);
    const Case cases[] = {
        {nullptr, {"KP_VOICE_DIR=" + empty}, "no voice clips (*.wav) in "},
        {"voice", {}, "/share/kestrel-police/voice."},
        {"art", {}, "/share/kestrel-police/art."},  // the voices are gone too by now
    };
    for (const Case& c : cases) {
        if (c.remove) fs::remove_all(data + "/" + c.remove);
        auto r = Run({"--headless", "--frames", "5"}, c.env);
        EXPECT_EQ(r.exitCode, 1) << (c.remove ? c.remove : "KP_VOICE_DIR") << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find("[error] kestrel-police: the game's data is missing"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Scene \"Boot\" loaded"), std::string::npos) << "no game without its data";
    }
}

}  // namespace
