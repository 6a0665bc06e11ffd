// The real program on disks that fail: a read-only data folder shows the child's progress (not a
// fresh game) and says once why nothing is saved; a full disk loses nothing already saved; a data
// folder removed while the game runs is made again, with everything, when the game saves.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/spawn.h"
#include "engine/preference_store.h"
#include "tests/support/scratch_mount.h"

namespace {
using namespace testing_support;

// Gives each test a small disk of its own, mounted over the data folder and holding known
// progress. A test then spoils that disk, runs the game on it and judges by the exit code, the
// output, the dump or the store opened again.
class DiskFault : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data);
        std::string why;
        // The namespace comes first, so that the mount stays out of the rest of the system.
        if (!EnterOwnMountNamespace(why) || !MountScratch(data, kBytes, why)) GTEST_SKIP() << why;
        // TearDown runs after a skipped SetUp too, and must not unmount what was never mounted.
        mounted = true;
        SqlitePreferenceStore store(data + "/progress.db");
        store.SetInt("Current Stars", 23);
        store.SetInt("lvl1Tut", 0);
        ASSERT_TRUE(store.Save());
    }
    void TearDown() override {
        if (mounted) UnmountScratch(data);
    }
    // Headless on the map; the dump goes outside the data folder.
    SpawnResult RunOnTheMap() {
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the game starts.
        std::ofstream(temp / "s.txt") << "wait-for Town 10\ndump-state " << (temp / "dump.json") << "\nquit\n";
        return RunProgram({KP_GAME_BINARY, "--headless", "--data-dir", data, "--scene", "MinigameSelection", "--script", temp / "s.txt"});
    }
    nlohmann::json Dump() {
        std::ifstream in(temp / "dump.json");
        // With exceptions off, a missing or broken dump gives a discarded value, which the caller
        // must check for.
        return nlohmann::json::parse(in, nullptr, false);
    }
    static constexpr long kBytes = 4 << 20;
    TempDir temp;
    // Built from temp, which must therefore be declared before it.
    const std::string data = temp / "data";
    bool mounted = false;
};

TEST_F(DiskFault, AReadOnlyDataFolderShowsTheProgressAndSaysWhyOnce) {
    ASSERT_TRUE(RemountScratch(data, true, kBytes));
    auto r = RunOnTheMap();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto dump = Dump();
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["progress"]["Current Stars"], 23) << "the child sees a fresh game";
    const std::string all = r.out + r.err;
    size_t first = all.find("cannot be written (the data folder " + data + " is on a read-only disk)");
    EXPECT_NE(first, std::string::npos) << all;
    // Searches on from just past the first message, so another mention of the store in either
    // stream fails the test.
    EXPECT_EQ(all.find("PreferenceStore", first + 1), std::string::npos) << "one clear error: " << all;
}

TEST_F(DiskFault, AFullDiskLosesNothingSaved) {
    FillDisk(data + "/filler");
    auto r = RunOnTheMap();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE((r.out + r.err).find("is full"), std::string::npos) << r.out << r.err;
    std::filesystem::remove(data + "/filler");
    SqlitePreferenceStore store(data + "/progress.db");
    EXPECT_EQ(store.GetInt("Current Stars"), 23);
    // A path here would mean the store had been set aside as damaged.
    EXPECT_TRUE(store.MovedAsideTo().empty());
}

TEST_F(DiskFault, AFolderRemovedWhileRunningIsMadeAgainWhenTheGameSaves) {
    // The long wait keeps the game running until the signal ends it.
    std::ofstream(temp / "long.txt") << "wait-for Town 10\nwait 100000\n";
    pid_t pid = Spawn(KP_GAME_BINARY, {"--headless", "--data-dir", data, "--scene", "MinigameSelection", "--script", temp / "long.txt"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The files may go only once the scene is loaded. After 30 seconds the loop gives up and the
    // test carries on.
    while (ReadFile(data + "/kestrel-police.log").find("Scene \"MinigameSelection\" loaded") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Empties the folder but keeps it, since a mount point cannot be removed while mounted.
    for (auto& entry : std::filesystem::directory_iterator(data)) std::filesystem::remove_all(entry.path());
    kill(pid, SIGTERM);
    // Zero shows that the game handled the signal and left normally, rather than being killed by
    // it.
    EXPECT_EQ(Wait(pid), 0);
    SqlitePreferenceStore store(data + "/progress.db");
    EXPECT_EQ(store.GetInt("Current Stars"), 23) << "the progress held in memory was written again";
    EXPECT_TRUE(store.HasKey("lvl1Tut"));
}
}  // namespace
