// The real program as a family meets it: a second copy on the same data folder refuses to start,
// and every way a desktop ends a program (logout, shutdown, a closed terminal, Ctrl+C, Ctrl+\)
// saves and quits as closing the window does.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/spawn.h"
#include "engine/preference_store.h"

namespace {
using namespace testing_support;

class QuitAndLock : public ::testing::Test {
protected:
    // The game in the background on the map, its output in files; waits until it plays.
    pid_t StartOnTheMap() {
        std::ofstream(dir / "long.txt") << "wait 100000\n";
        pid_t pid = Spawn(KP_GAME_BINARY, {"--headless", "--data-dir", data, "--scene", "MinigameSelection", "--script", dir / "long.txt"},
                          dir / "out.txt", dir / "err.txt");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ReadFile(data + "/kestrel-police.log").find("Scene \"MinigameSelection\" loaded") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return pid;
    }
    TempDir temp;
    const TempDir& dir = temp;
    const std::string data = temp / "data";
};

TEST_F(QuitAndLock, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesTheFirstAlone) {
    pid_t first = StartOnTheMap();
    ASSERT_GT(first, 0);
    auto second = RunProgram({KP_GAME_BINARY, "--headless", "--data-dir", data, "--frames", "5"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("the game is already running on the data folder " + data + " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << "one line: " << second.err;
    EXPECT_EQ(kill(first, 0), 0) << "the first copy still runs";
    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first), 0);
    // Once it is gone the folder is free again, whatever ended it.
    auto third = RunProgram({KP_GAME_BINARY, "--headless", "--data-dir", data, "--frames", "5"});
    EXPECT_EQ(third.exitCode, 0) << third.err;
}

TEST_F(QuitAndLock, EveryTerminatingSignalSavesAndQuits) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        std::filesystem::remove_all(data);
        pid_t pid = StartOnTheMap();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, signal), 0);
        EXPECT_EQ(Wait(pid), 0) << strsignal(signal);
        std::string log = ReadFile(data + "/kestrel-police.log");
        EXPECT_NE(log.find(std::string(strsignal(signal)) + " received; saving and quitting"), std::string::npos) << log;
        EXPECT_NE(log.rfind("Saving"), std::string::npos) << strsignal(signal);
        SqlitePreferenceStore store(data + "/progress.db");
        EXPECT_TRUE(store.HasKey("Current Stars")) << strsignal(signal) << ": nothing was saved";
        EXPECT_TRUE(store.HasKey("LastTime")) << strsignal(signal) << ": the quit did not run";
    }
}

TEST_F(QuitAndLock, AScriptThatIsAFolderIsRefused) {
    auto r = RunProgram({KP_GAME_BINARY, "--headless", "--data-dir", data, "--script", dir.path().string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot read the script \"" + dir.path().string() + "\": is a folder"), std::string::npos) << r.err;
}

// Opened with nothing to load, the loading scene takes the child to the map.
TEST_F(QuitAndLock, TheLoadingSceneWithNothingToLoadGoesToTheMap) {
    std::ofstream(dir / "s.txt") << "wait-for Town 10\nexpect-scene MinigameSelection\nquit\n";
    auto r = RunProgram({KP_GAME_BINARY, "--headless", "--data-dir", data, "--scene", "Loading", "--script", dir / "s.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("no scene to load; going to the map"), std::string::npos) << r.out;
}
}  // namespace
