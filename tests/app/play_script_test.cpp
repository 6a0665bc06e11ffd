// The real program, driven by play-through scripts: off screen, and in a window under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "app/spawn.h"
#include "engine/platform/png_file.h"
#include "tests/support/xvfb.h"

namespace fs = std::filesystem;

namespace {
// Google Test builds a new fixture for each test, so each gets its own folder, and the script,
// data, pictures and dumps of one test cannot reach another.
class PlayScript : public ::testing::Test {
protected:
    // Each call overwrites the same play.txt, so a script must have been run before the next is
    // written. The temporary stream closes at the end of its statement, which puts the text on
    // disk before the path is handed to the program.
    std::string Script(const std::string& text) {
        std::string path = dir + "/play.txt";
        std::ofstream(path) << text;
        return path;
    }
    // The test's own data folder always goes in front of the arguments given, so no run here falls
    // back on the default one.
    SpawnResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{KP_GAME_BINARY, "--data-dir", dir + "/data"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, env, 120);
    }
    // A picture of the size asked for, with a real amount of different colours in it.
    void ExpectScreenshot(const std::string& path, int w, int h) {
        // An ASSERT in a helper leaves only the helper: the calling test is marked failed but goes
        // on with its next statement.
        ASSERT_TRUE(fs::exists(path)) << path;
        RasterImage img;
        std::string error;
        ASSERT_TRUE(ReadPng(path, img, error)) << error;
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        std::set<uint32_t> colours;
        // Steps of 28 bytes look at every seventh pixel, which is enough to tell a drawn scene
        // from a flat one: 640x360 has 230400 pixels, of which 32915 are read. The three colour
        // bytes are packed into one number and alpha is left out, so differences in transparency
        // alone do not count.
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
            colours.insert(static_cast<uint32_t>(img.rgba[i]) << 16 | static_cast<uint32_t>(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
        EXPECT_GT(colours.size(), 50u) << "the screenshot is nearly one flat colour";
    }

    // Must stay declared above dir: members are initialised in the order of declaration, and dir
    // reads its path from here.
    TempDir temp;
    const std::string dir = temp.path().string();
};

}  // namespace

TEST_F(PlayScript, OffscreenShowcaseScreenshotAndStateDump) {
    std::string shot = dir + "/showcase.png", state = dir + "/state.json";
    auto r = Run({"--offscreen", "--window", "640x360", "--scene", "EngineShowcase", "--script",
                  Script("wait 0.2\nscreenshot " + shot + "\nexpect-scene EngineShowcase\ndump-state " + state + "\nquit\n")});
    // Stops here on failure, since the picture and the dump read below exist only if the script
    // got that far.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectScreenshot(shot, 640, 360);

    std::ifstream in(state);
    // With exceptions turned off, a missing, empty or broken dump gives a discarded value, which
    // the next line turns into an ordinary test failure instead of a throw.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["scene"], "EngineShowcase");
    EXPECT_TRUE(doc["progress"].is_object());
    // Objects are searched by name, so their order in the dump does not matter. The flag makes a
    // dump without the car fail, where the loop alone would pass without checking anything.
    bool foundCar = false;
    for (auto& o : doc["objects"])
        if (o["name"] == "Car") {
            foundCar = true;
            EXPECT_EQ(o["active"], true);
            EXPECT_NEAR(o["position"][0].get<float>(), -6.2f, 1e-4f);
        }
    EXPECT_TRUE(foundCar);
}

TEST_F(PlayScript, HeadlessShowcaseSpeaksThenSoundsTheSiren) {
    std::string state = dir + "/state.json";
    // The script has no quit: the run has to end with code 0 by itself once the last command is
    // done.
    auto r = Run({"--headless", "--scene", "EngineShowcase", "--script", Script("wait 4\ndump-state " + state + "\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(state);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    // The count is asserted first because the lines below index both entries.
    ASSERT_EQ(doc["sounds"].size(), 2u) << doc["sounds"].dump();
    EXPECT_EQ(doc["sounds"][0]["clip"], "showcase_hello");
    EXPECT_EQ(doc["sounds"][1]["clip"], "siren");
    EXPECT_GT(doc["sounds"][1]["time"].get<float>(), 1.5f);
}

TEST_F(PlayScript, FailedExpectationsSayWhatWasExpectedAndFound) {
    struct Case {
        std::string script;
        std::string message;
    };
    for (const auto& c : {Case{"expect-scene MainMenu\n", "expected scene \"MainMenu\", found \"EngineShowcase\""},
                          Case{"wait-for Nobody 0.1\n", "expected \"Nobody\" to be active within 0.1 s"},
                          Case{"tap Nobody\n", "expected an active object named \"Nobody\""}}) {
        auto r = Run({"--headless", "--scene", "EngineShowcase", "--script", Script(c.script)});
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("script line 1"), std::string::npos) << r.err;
    }
}

// Exit code 2 means the input was refused: a script that does not parse, a script file that is not
// there, or an unknown option. A script that parses but fails while playing gives 1, as in the
// test above.
TEST_F(PlayScript, BadScriptsAndOptionsExitWithTwo) {
    auto bad = Run({"--headless", "--script", Script("wait 1\njump around\n")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("line 2: unknown verb \"jump\""), std::string::npos) << bad.err;
    auto missing = Run({"--headless", "--script", dir + "/none.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    auto option = Run({"--no-such-option"});
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_NE(option.err.find("unknown option \"--no-such-option\""), std::string::npos) << option.err;
}

TEST_F(PlayScript, WithoutADisplayAWindowRunSaysHowToRunOffscreen) {
    // The empty values hide any display of the session running the tests, so the result is the
    // same on a desktop as on a machine without one. SDL's dummy driver removes the need for a
    // sound device.
    auto r = Run({"--scene", "EngineShowcase", "--frames", "5"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--offscreen --script FILE"), std::string::npos) << r.err;
}

TEST_F(PlayScript, WindowShowcaseUnderXvfb) {
    // Has to live until the game has ended, since the game draws on its display. An empty display
    // name means the server did not start, and the test is then skipped, not failed.
    testing_support::Xvfb x;
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb could not start (scripts/setup installs it)";
    std::string shot = dir + "/window.png";
    auto r = Run({"--window", "800x450", "--scene", "EngineShowcase", "--script", Script("wait 0.3\nscreenshot " + shot + "\nquit\n")},
                 {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectScreenshot(shot, 800, 450);
}
