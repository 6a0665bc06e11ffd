// The program itself, run as a child process.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/process.h"

using testing_support::ReadFile;
using testing_support::Spawn;
using testing_support::Wait;

namespace {

struct Run {
    int code;
    std::string out, err;
};

Run RunGame(const std::vector<std::string>& args) {
    testing_support::TempDir dir;
    pid_t pid = Spawn(KP_GAME_BINARY, args, dir / "out.txt", dir / "err.txt");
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

TEST(Program, HelpListsTheOptions) {
    auto run = RunGame({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("--frames"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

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
