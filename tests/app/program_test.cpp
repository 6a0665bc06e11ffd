// The program itself, run as a child process.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/process.h"

using testing_support::ReadFile;
using testing_support::Spawn;
using testing_support::Wait;

namespace {

// RunGame fills this by position, so the order of the fields matters.
struct Run {
    int code;
    std::string out, err;
};

// Sends both outputs to files, waits for the program to end, then reads them into strings while
// the temporary folder still exists. The arguments must make the program end by itself, by a frame
// limit or an option that exits, or the wait goes on.
Run RunGame(const std::vector<std::string>& args) {
    testing_support::TempDir dir;
    pid_t pid = Spawn(KP_GAME_BINARY, args, dir / "out.txt", dir / "err.txt");
    // A code of -1 matches none of the codes expected in these tests (0, 1 and 2), so a failed
    // start cannot pass for a result. The message is built by joining literals, so KP_GAME_BINARY
    // must be a string literal.
    if (pid <= 0) return {-1, "", "cannot start " KP_GAME_BINARY};
    int code = Wait(pid);
    return {code, ReadFile(dir / "out.txt"), ReadFile(dir / "err.txt")};
}

TEST(Program, HeadlessRunOfSomeFramesExitsCleanlyAndKeepsItsFiles) {
    testing_support::TempDir data;
    auto run = RunGame({"--headless", "--frames", "5", "--data-dir", data.path().string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(data / "progress.db"));
    EXPECT_NE(ReadFile(data / "kestrel-police.log").find("loaded"), std::string::npos);
}

// Each run opens its log with one line naming the version and the folders it used.
TEST(Program, EachRunStartsItsLogWithAHeaderLine) {
    testing_support::TempDir data;
    // The runs follow one another on the same folder, as RunGame returns only after the program
    // has ended. The second must add to the log, not replace it, for two headers to be found
    // below.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(RunGame({"--headless", "--frames", "2", "--data-dir", data.path().string()}).code, 0);
    std::string log = ReadFile(data / "kestrel-police.log");
    // The first part is a raw string and the last an ordinary one, hence the doubled backslashes
    // there. regex_match has to cover the whole line, so extra text at either end of the header
    // fails.
    const std::regex header(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[info\] Kestrel Police \d+\.\d+\.\d+: data folder )" +
                            data.path().string() + ", game data .+ \\(the build tree\\), voices .+");
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < log.size(); at = end + 1) lines.push_back(log.substr(at, (end = log.find('\n', at)) - at));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.front(), header)) << lines.front();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, header); }), 2) << log;
}

// Output reaches a pipe line by line, as it happens, not when the program ends.
TEST(Program, StdoutIsLineBufferedIntoAPipe) {
    testing_support::TempDir data;
    int out = -1;
    pid_t pid = testing_support::SpawnPiped(KP_GAME_BINARY, {"--headless", "--data-dir", data.path().string()}, out);
    ASSERT_GT(pid, 0);
    pollfd ready{out, POLLIN, 0};
    // Waits up to 20000 ms. With one descriptor, 1 means it is ready and 0 that time ran out. A
    // closed pipe also counts as ready, but it leaves the line empty and the last check then
    // fails.
    bool arrived = poll(&ready, 1, 20000) == 1;
    std::string line;
    // Read only when something is there, since reading from a silent pipe would block the test.
    if (arrived) testing_support::ReadLine(out, line);
    // Stopped before the checks, so a failing one cannot leave the game running.
    testing_support::StopProgram(pid);  // the run has no frame limit
    close(out);
    EXPECT_TRUE(arrived) << "nothing within 20 s of a run that does not end";
    EXPECT_NE(line.find("data folder"), std::string::npos) << line;
}

TEST(Program, VersionPrintsTheVersion) {
    auto version = RunGame({"--version"});
    EXPECT_EQ(version.code, 0);
    // The match covers the whole output with its newline, so nothing else may be printed to
    // stdout.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("Kestrel Police \\d+\\.\\d+\\.\\d+\n"))) << version.out;
}

TEST(Program, HelpListsTheOptions) {
    auto run = RunGame({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("--frames"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

// Bad usage gives 2, while the unknown scene in the next test gives 1: there the command line is
// well formed and only the name it carries leads nowhere.
TEST(Program, BadOptionExitsWithTwoAndSaysWhy) {
    auto run = RunGame({"--headless", "--no-such-option"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("unknown option \"--no-such-option\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage"), std::string::npos) << run.err;
}

TEST(Program, UnknownStartSceneFails) {
    testing_support::TempDir data;
    auto run = RunGame({"--headless", "--frames", "1", "--scene", "No Such Scene", "--data-dir", data.path().string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("No Such Scene"), std::string::npos) << run.err;
}

}  // namespace
