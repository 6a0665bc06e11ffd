// The store on disks that fail: a read-only data folder and a full disk show the progress there
// is, say once why nothing can be saved, and save everything once the disk takes it again.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "tests/support/process.h"
#include "tests/support/scratch_mount.h"

namespace {
using namespace testing_support;

constexpr long kDiskBytes = 2 << 20;

class PreferenceStoreDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        std::filesystem::create_directories(folder);
        if (!EnterOwnMountNamespace(why) || !MountScratch(folder, kDiskBytes, why)) GTEST_SKIP() << why;
        mounted = true;
    }
    void TearDown() override {
        if (mounted) UnmountScratch(folder);
    }
    TempDir dir;
    const std::string folder = dir / "data";
    const std::string path = folder + "/progress.db";
    bool mounted = false;
};

TEST_F(PreferenceStoreDisk, AReadOnlyFolderShowsTheProgressAndSavesOnceWritable) {
    {
        SqlitePreferenceStore store(path);
        store.SetInt("Current Stars", 5);
        store.SetString("ClothingName", "Cap");
        ASSERT_TRUE(store.Save());
    }
    ASSERT_TRUE(RemountScratch(folder, true, kDiskBytes));
    ScopedLogCapture log;
    SqlitePreferenceStore store(path);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("Current Stars"), 5) << "the child sees the progress, not a fresh game";
    EXPECT_TRUE(log->Contains("is on a read-only disk", LogLevel::Error)) << "says why saves fail";
    store.SetInt("Current Stars", 6);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log->Count("PreferenceStore"), 1) << "one clear error, not one a save";

    ASSERT_TRUE(RemountScratch(folder, false, kDiskBytes));
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log->Contains("can be written again"));
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.GetInt("Current Stars"), 6);
    EXPECT_EQ(again.GetString("ClothingName"), "Cap");
}

TEST_F(PreferenceStoreDisk, AFullDiskKeepsEverythingUntilThereIsRoom) {
    // A fresh game on a disk already full: nothing to show, and saved once there is room.
    FillDisk(folder + "/filler");
    ScopedLogCapture log;
    {
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(log->Contains("is full", LogLevel::Error));
        store.SetInt("Current Stars", 1);
        EXPECT_FALSE(store.Save());
        std::filesystem::remove(folder + "/filler");
        EXPECT_TRUE(store.Save());
    }
    // A disk that fills while the game runs: the saves fail whole, none is half written.
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.GetInt("Current Stars"), 1);
    FillDisk(folder + "/filler");
    for (int i = 0; i < 200; ++i) store.SetString("key " + std::to_string(i), std::string(4000, 'x'));
    store.SetInt("Current Stars", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log->Count("cannot save to"), 1);
    EXPECT_TRUE(log->Contains("is full); progress is kept in memory", LogLevel::Error));
    {
        SqlitePreferenceStore meanwhile(path);
        EXPECT_EQ(meanwhile.GetInt("Current Stars"), 1) << "the last whole save";
        EXPECT_FALSE(meanwhile.HasKey("key 0"));
    }
    std::filesystem::remove(folder + "/filler");
    EXPECT_TRUE(store.Save());
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.GetInt("Current Stars"), 2);
    EXPECT_EQ(again.GetString("key 199").size(), 4000u);
    EXPECT_TRUE(log->Contains("can be written again"));
}
}  // namespace
