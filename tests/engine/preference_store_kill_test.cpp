// A writer killed with SIGKILL in the middle of Save(), again and again: the file always opens and
// holds one whole generation of keys, never a mix of two.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "tests/support/process.h"

namespace {

constexpr int kKeys = 60;  // and 60 strings, plus "generation": 121 keys per save, as the game's key table

// Every key written by one Save() must come from the generation the "generation" key names.
::testing::AssertionResult OneWholeGeneration(const SqlitePreferenceStore& store, int& generation) {
    generation = store.GetInt("generation", 0);
    if (generation == 0) {
        if (store.KeyCount() != 0) return ::testing::AssertionFailure() << store.KeyCount() << " keys without a generation";
        return ::testing::AssertionSuccess();
    }
    if (store.KeyCount() != 2 * kKeys + 1) return ::testing::AssertionFailure() << store.KeyCount() << " keys";
    std::string text = "generation " + std::to_string(generation);
    for (int k = 0; k < kKeys; ++k) {
        int i = store.GetInt("int " + std::to_string(k), -1);
        std::string s = store.GetString("text " + std::to_string(k), "<missing>");
        if (i != generation || s != text)
            return ::testing::AssertionFailure() << "key " << k << " holds " << i << " / \"" << s << "\" in generation " << generation;
    }
    return ::testing::AssertionSuccess();
}

TEST(PreferenceStoreKill, WriterKilledDuringSaveLeavesOldOrNewValuesNeverAMix) {
    testing_support::TempDir dir;
    const std::string path = dir / "progress.db";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    int last = 0;
    for (int round = 0; round < 30; ++round) {
        int out = -1;
        pid_t pid = testing_support::SpawnPiped(KP_PREF_WRITER, {path, std::to_string(kKeys)}, out);
        ASSERT_GT(pid, 0) << "cannot start " << KP_PREF_WRITER;
        // Kill at a random moment once the writer is saving, whatever its start-up costs.
        std::string firstSave;
        bool saving = testing_support::ReadLine(out, firstSave);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int code = testing_support::Wait(pid);
        close(out);
        ASSERT_TRUE(saving) << "the writer never saved";
        ASSERT_EQ(code, -SIGKILL) << "the writer ended by itself (" << code << ")";

        ScopedLogCapture log;
        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.IsOpen()) << "after kill " << round;
        ASSERT_TRUE(store.MovedAsideTo().empty()) << "after kill " << round << ": the file was taken for damaged";
        int generation = 0;
        ASSERT_TRUE(OneWholeGeneration(store, generation)) << "after kill " << round;
        EXPECT_GE(generation, last) << "a committed save went missing";
        last = generation;
        EXPECT_FALSE(log->Contains("", LogLevel::Error));
    }
    // At least one save per run, and every kill came while the writer was busy saving.
    EXPECT_GT(last, 30);
}

}  // namespace
