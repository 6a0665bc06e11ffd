// The command line: options parsed into settings, anything else refused with a reason.
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

// Values are checked through the returned settings, while the error string is printed only if
// parsing gave none.
TEST(ProgramOptions, GoodCommandLines) {
    std::string error;
    auto o = ParseOptions({"--headless", "--frames", "5", "--data-dir", "/tmp/x", "--settings", "s.json", "--scene", "Loading", "--seed",
                           "7", "--window", "800x600", "--fullscreen", "--script", "play.txt"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 5);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->settingsFile, "s.json");
    EXPECT_EQ(o->scene, "Loading");
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->windowWidth, 800);
    EXPECT_EQ(o->windowHeight, 600);
    EXPECT_TRUE(o->windowGiven);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(o->script, "play.txt");
    // This is 2^64 - 1, the largest seed there is. A parser that went through a signed number or a
    // double would refuse or change it, so the test holds the full unsigned range.
    EXPECT_EQ(ParseOptions({"--seed", "18446744073709551615"}, error)->seed, 18446744073709551615ull);
    auto defaults = ParseOptions({}, error);
    ASSERT_TRUE(defaults);
    // The next test has "--frames -3" refused, which leaves -1 free to mean that no count was
    // given.
    EXPECT_EQ(defaults->frames, -1);
    EXPECT_FALSE(defaults->seed);
    EXPECT_FALSE(defaults->windowGiven) << "the remembered size is used";
    EXPECT_TRUE(ParseOptions({"--version"}, error)->version);
    EXPECT_TRUE(ParseOptions({"--help"}, error)->help);
    EXPECT_TRUE(ParseOptions({"-h"}, error)->help);
}

TEST(ProgramOptions, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, not the whole of it, so the wording around it may change
        // without breaking a case.
        const char* mentions;
    };
    // Leading digits are not enough ("5x"), and a size in the right form can still be too small
    // ("10x10"). The two upper limits differ because frames stop at the signed 64-bit maximum,
    // 2^63 - 1, and seeds at the unsigned one, 2^64 - 1.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"frames"}, "unknown option"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "abc"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--frames", "5x"}, "whole number"},
        {{"--seed", ""}, "whole number"},
        {{"--data-dir"}, "needs a value"},
        {{"--window", "800"}, "WIDTHxHEIGHT"},
        {{"--window", "10x10"}, "WIDTHxHEIGHT"},
        {{"--window", "x600"}, "WIDTHxHEIGHT"},
        {{"--headless", "--oops"}, "--oops"},
        // Past what the number can hold: refused, never wrapped or clipped to something else.
        {{"--frames", "99999999999999999999"}, "from 0 to 9223372036854775807"},
        {{"--frames", "+5"}, "whole number"},
        {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "whole number"},
        {{"--window", "99999999999999999999x600"}, "WIDTHxHEIGHT"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ProgramOptions, UsageListsEveryOption) {
    std::string usage = UsageText();
    // The list is kept by hand: a new option is tested here only once its name is added. The two
    // KP_ names are not options, but the help must mention them too.
    for (const char* option : {"--data-dir", "--settings", "--scene", "--fullscreen", "--window", "--headless", "--offscreen", "--frames",
                               "--seed", "--script", "--version", "--help", "KP_ASSETS_DIR", "KP_VOICE_DIR"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
