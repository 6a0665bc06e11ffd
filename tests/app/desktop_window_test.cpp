// The program's window on a desktop (under Xvfb): it opens as the player left it, full screen
// included, the command line wins over what was remembered, and a missing sound card costs one
// warning rather than the sound library's chatter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/spawn.h"
#include "tests/support/xvfb.h"

namespace {

TEST(DesktopWindow, OpensAsThePlayerLeftIt) {
    testing_support::Xvfb x("1280x720x24");
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb could not start (scripts/setup installs it)";
    TempDir data;
    auto run = [&](std::vector<std::string> args) {
        std::vector<std::string> argv{KP_GAME_BINARY, "--data-dir", data.path().string(), "--scene", "EngineShowcase", "--frames", "5"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=dummy"});
    };
    struct Step {
        std::vector<std::string> args;
        const char* logged;
    };
    const Step steps[] = {
        {{"--window", "900x600"}, "Platform: window 900x600"},
        {{}, "Platform: window 900x600"},                      // remembered
        {{"--fullscreen"}, "Platform: full screen 1280x720"},  // the display's real size
        {{}, "Platform: full screen 1280x720"},
        {{"--window", "800x450"}, "Platform: window 800x450"},  // a size asked for means a window
        {{}, "Platform: window 800x450"},
    };
    for (const Step& step : steps) {
        auto r = run(step.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(step.logged), std::string::npos) << step.logged << "\n" << r.out;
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
