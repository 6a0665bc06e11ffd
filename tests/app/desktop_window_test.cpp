// The program's window on a desktop (under Xvfb): it opens with its icon and as the player left
// it, full screen included, the command line wins over what was remembered, and a missing sound
// card costs one warning rather than the sound library's chatter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/spawn.h"
#include "tests/support/xvfb.h"

namespace {

TEST(DesktopWindow, OpensAsThePlayerLeftIt) {
    testing_support::Xvfb x("1600x900x24");
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb could not start (scripts/setup installs it)";
    // Sanitizer runs draw through SDL's dummy video driver, whose display is 1024x768.
    const std::string display = std::getenv("KP_SANITIZE_RUN") ? "1024x768" : "1600x900";
    TempDir data;
    auto run = [&](std::vector<std::string> args) {
        std::vector<std::string> argv{KP_GAME_BINARY, "--data-dir", data.path().string(), "--frames", "5"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=dummy"});
    };
    struct Step {
        std::vector<std::string> args;
        std::string logged;
    };
    const Step steps[] = {
        {{"--window", "900x600"}, "Platform: window 900x600"},
        {{}, "Platform: window 900x600"},                        // remembered
        {{"--fullscreen"}, "Platform: full screen " + display},  // the display's real size
        {{}, "Platform: full screen " + display},
        {{"--window", "800x450"}, "Platform: window 800x450"},  // a size asked for means a window
        {{}, "Platform: window 800x450"},
    };
    for (const Step& step : steps) {
        auto r = run(step.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(step.logged), std::string::npos) << step.logged << "\n" << r.out;
        // The icon is drawn from the game's own SVG; a failure would say so here.
        EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("window icon"), std::string::npos) << r.err;
    }
}

TEST(DesktopWindow, NoSoundCardIsOneQuietWarning) {
    testing_support::Xvfb x;
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb could not start (scripts/setup installs it)";
    TempDir data;
    // ALSA looks for a card that is not there (or, on a machine with one, finds it).
    auto r = RunProgram({KP_GAME_BINARY, "--data-dir", data.path().string(), "--scene", "EngineShowcase", "--frames", "5"},
                        {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=/nonexistent", "AUDIODEV=hw:97"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
    size_t warnings = 0;
    for (size_t at = r.err.find("[warning] Audio:"); at != std::string::npos; at = r.err.find("[warning] Audio:", at + 1)) ++warnings;
    EXPECT_LE(warnings, 1u) << r.err;
}

}  // namespace
