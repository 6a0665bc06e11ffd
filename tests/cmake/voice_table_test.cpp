// The voice table's check: every field reaches espeak-ng's command line and the generated build
// file, so a row that could become an option or a build variable stops the build, naming its line.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/process.h"

namespace {
using namespace testing_support;

SpawnResult Check(const std::string& table) {
    return RunProgram({KP_CMAKE_COMMAND, "-DKP_VOICE_TABLE=" + table, "-P", std::string(KP_ASSET_DIR) + "/../cmake/voice_table.cmake"});
}

TEST(VoiceTable, TheGameTablePasses) {
    auto r = Check(std::string(KP_ASSET_DIR) + "/voice/lines.tsv");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(VoiceTable, RowsThatCouldEscapeTheirFieldAreRefused) {
    struct Case {
        const char* row;
        const char* says;
    };
    const Case cases[] = {
        {"price\tThat costs $5.\ten-gb", "cannot hold $"},
        {"shell\tHello ${HOME}\ten-gb", "cannot hold $"},
        {"help\tHello\t--help", "\"--help\" is not an espeak-ng voice name"},
        {"dash\tHello\t-w", "not an espeak-ng voice name"},
        {"--help\tHello\ten-gb", "expected ID<tab>TEXT<tab>VOICE"},
        {"opt\t-w /tmp/x\ten-gb", "cannot start with -"},
        {"flag\tHello\ten-gb -w 5", "voice settings take"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        std::ofstream(dir / "lines.tsv") << "# id\ttext\tvoice\nfine\tHello.\ten-gb+f3 -s 140\n" << c.row << "\n";
        auto r = Check(dir / "lines.tsv");
        EXPECT_NE(r.exitCode, 0) << c.row;
        EXPECT_NE(r.err.find("lines.tsv:3: "), std::string::npos) << c.row << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.row << ": " << r.err;
    }
}
}  // namespace
